// Where the command line and the batch modes write their output and their messages: standard
// output or error through stdio, or a string. No C++ streams, so that a batch run never sets
// them up: the first stream builds the C++ locale and its facets, which with the eight
// standard streams cost a --csv run about 0.06 ms of its 1.8, for a few lines of text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace korvel::platform {

class TextOut {
 public:
  // Into a string, read with str().
  TextOut() = default;
  // Into a stdio stream such as stdout or stderr, with that stream's buffering, as the
  // standard C++ streams write (they are synchronised with stdio).
  explicit TextOut(std::FILE* stream) : stream_(stream) {}
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  TextOut& write(const char* data, std::size_t size);
  TextOut& operator<<(std::string_view text) { return write(text.data(), text.size()); }
  TextOut& operator<<(char c) { return write(&c, 1); }
  // A number would otherwise be taken for a character: say which text it is.
  template <typename Number>
  requires std::is_arithmetic_v<Number> &&(!std::is_same_v<Number, char>)TextOut& operator<<(
      Number) = delete;

  // Hands what is buffered to the system. False once any write has failed.
  bool flush();
  explicit operator bool() const { return !failed_; }
  const std::string& str() const { return text_; }

 private:
  std::FILE* stream_ = nullptr;
  std::string text_;
  bool failed_ = false;
};

}  // namespace korvel::platform
