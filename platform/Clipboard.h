#pragma once
// The program's clipboard: the text the edit fields copy and cut into and
// paste from. It lives in the process only; nothing reaches other programs.
#include <string>

namespace platform {

void SetClipboardText(const std::string& text);
const std::string& GetClipboardText();

} // namespace platform
