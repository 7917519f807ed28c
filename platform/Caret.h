#pragma once
// The text caret's blink time: how long it stays shown, and then hidden, in
// milliseconds. There is no desktop setting to read here, so every caret
// blinks at the usual 530 ms.
#include <cstdint>

namespace platform {

inline uint32_t GetCaretBlinkTime() { return 530; }

} // namespace platform
