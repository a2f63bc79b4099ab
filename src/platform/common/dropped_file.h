// The file dropped on the window, shared by both backends. Internal to the platform layer.
#pragma once
#include <string>

namespace platform::detail {

void PostDroppedFile(const std::string& path);
void ResetDroppedFile();

}  // namespace platform::detail
