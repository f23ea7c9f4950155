// Cp437Glyph itself is generated at build time from unifont (tools/make_cp437_glyphs.cpp,
// output build/generated/cp437_glyphs.cpp); this file only anchors the header.
#include "platform/text_glyphs.h"
