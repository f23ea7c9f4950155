// Text into a stdio stream or a string.
#include "platform/text_out.h"

namespace korvel::platform {

TextOut& TextOut::write(const char* data, std::size_t size) {
  if (stream_ == nullptr) {
    text_.append(data, size);
  } else if (size > 0 && std::fwrite(data, 1, size, stream_) != size) {
    failed_ = true;
  }
  return *this;
}

bool TextOut::flush() {
  if (stream_ != nullptr && (std::fflush(stream_) != 0 || std::ferror(stream_) != 0)) {
    failed_ = true;
  }
  return !failed_;
}

}  // namespace korvel::platform
