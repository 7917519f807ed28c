#pragma once
// The login service's answer as it arrives: an HTTP response read until the
// service closed the connection. Kept apart from the socket work so that a
// saved answer can be read on its own.
#include <string>
#include <string_view>

namespace krv {

// The longest passport or reply text the library accepts.
inline constexpr size_t kMaxAnswerText = 255;

// True for a "200" status whose body holds a decimal result code on its
// first line and at most one text line after it (a missing text reads as
// empty). Any other answer is false and leaves `code` and `text` alone.
[[nodiscard]] bool ReadLoginAnswer(std::string_view raw, int& code, std::string& text);

} // namespace krv
