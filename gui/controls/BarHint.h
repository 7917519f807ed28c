#pragma once
// The hint text of the scroll and progress bars: printf-formatted, cut to
// 79 bytes without leaving half of a two-byte character at the end.
#include <string>

namespace GUI {

constexpr int kBarHintLength = 79;

[[gnu::format(printf, 1, 2)]] std::string FormatBarHint(const char* format, ...);

} // namespace GUI
