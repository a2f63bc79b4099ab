// The program: the editor on the SDL backend.
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    platform::PlatformInit();
    return RunOrvane(std::vector<std::string>(argv, argv + argc));
}
