// The numeric and name editors.
#include "interaction/editors.h"

#include "app/program.h"

namespace korvel::interaction {

void EditNumber(Program&, float&) {}
void EditName(Program&, std::int16_t) {}

}  // namespace korvel::interaction
