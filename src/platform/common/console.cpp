// The console runtime's Ctrl-Break switch. Nothing on this platform ends the program on
// Ctrl-Break; the switch is kept so start-up can turn it off as it always did.
#include "platform/console.h"

namespace platform {
namespace {

bool BreakCheckOn = true;

}  // namespace

void SetBreakCheck(bool on) {
    BreakCheckOn = on;
}
bool BreakCheck() {
    return BreakCheckOn;
}

}  // namespace platform
