#pragma once
// What one SDL key is called in the two numberings the game reads: the
// virtual-key code of window messages and the scan code of polled input.
#include <cstdint>

namespace Vexlor {

struct VLKeyCodes {
    uint32_t vk = 0;   // 0: no virtual key
    uint8_t dik = 0;   // 0: no scan code
    bool extended = false;
};

// sdlKey is an SDLKey value; keys the game has no name for map to zeros.
VLKeyCodes MapSDLKey(int sdlKey);

} // namespace Vexlor
