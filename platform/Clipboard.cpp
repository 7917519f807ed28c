/*
 * Keeps the clipboard as one process-wide string, created on first use and empty until a text is
 * set.
 */
#include "platform/Clipboard.h"

namespace platform {
namespace {

std::string& Clipboard()
{
    static std::string s_text;
    return s_text;
}

} // namespace

void SetClipboardText(const std::string& text) { Clipboard() = text; }

const std::string& GetClipboardText() { return Clipboard(); }

} // namespace platform
