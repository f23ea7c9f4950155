// The font service.
#include "platform/font_service.h"

#include "app/program.h"

namespace korvel::platform {

void FontInit(Program&, std::int16_t, std::int16_t) {}
std::int16_t FontRegister(Program&, std::string_view) { return 0; }
void FontLoadList(Program&, std::string_view) {}
void FontSetCharset(Program&, std::int16_t) {}
void FontSelect(Program&, std::int16_t) {}
void FontSetColor(Program&, std::int16_t) {}
void FontSetDirection(Program&, std::int16_t) {}
std::int16_t FontDrawText(Program&, float&, float&, std::string_view) { return 0; }
std::int16_t FontTextWidth(Program&, std::string_view) { return 0; }
void FontGetInfo(Program&, FontInfo&) {}

}  // namespace korvel::platform
