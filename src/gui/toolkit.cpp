// The toolkit's initialisation, run once before the main program (and by tests to start
// again from a clean toolkit).
#include "gui/font.h"
#include "gui/framebuffer.h"
#include "gui/input_events.h"
#include "gui/widgets.h"
#include "platform/video.h"

void InitToolkit() {
    StartupVideoMode = platform::BiosVideoModeByte();
    ResetWindowStack();
    ResetFontMetrics();
    ResetPointer();
}
