#pragma once
// Which keys are held, by virtual-key code, as the input layer last saw them.
// The edit field asks for Shift here; the engine's input layer writes it.
#include <cstdint>

namespace platform {

// Negative (high bit set) while the key is held, 0 otherwise.
int16_t GetKeyState(uint32_t virtualKey);
void SetKeyState(uint32_t virtualKey, bool down);
void ClearKeyStates();

} // namespace platform
