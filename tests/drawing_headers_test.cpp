// Drawing code never sees the file store or the printer: the headers a drawing file includes
// leave both types incomplete, so a drawing function that tried to write a file or send a job
// would not compile. Checked when this file compiles; it has nothing to run.
#include <type_traits>

#include "platform/font_service.h"
#include "platform/machine.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "presentation/cell_display.h"
#include "presentation/info_screens.h"
#include "presentation/plan_check.h"
#include "presentation/text.h"
#include "presentation/working_page.h"
#include "presentation/worksheet_layout.h"

namespace korvel::platform {
class FileStore;
class PrinterChannel;
}  // namespace korvel::platform

namespace {

template <typename T, typename = void>
struct IsComplete : std::false_type {};
template <typename T>
struct IsComplete<T, std::void_t<decltype(sizeof(T))>> : std::true_type {};

static_assert(!IsComplete<korvel::platform::FileStore>::value,
              "a drawing header includes the file store");
static_assert(!IsComplete<korvel::platform::PrinterChannel>::value,
              "a drawing header includes the printer channel");
// The check itself works: a type the headers define is complete.
static_assert(IsComplete<korvel::platform::Machine>::value);

}  // namespace
