#pragma once
// What the GUI asks of the engine's texture set and of the window around it:
// a texture id to its loaded texture, an id to its record, the colour dialog
// and the application's window.
#include "engine/VLTexture.h"
#include "platform/WinMsg.h"
#include "tables/CRawDataInfo.h"

#include <cstdint>

namespace GUI {

// The texture of an id, loaded on first request; null without a texture set,
// for an unknown id and when the file cannot be loaded (logged per attempt).
const Vexlor::VLTexture* GetTexture(int nTexture, bool bAsync);
// The texture set's record of an id, or null.
CRawDataInfo* GetTextureInfo(int nTexture);
// Opens the colour dialog on the colour's red, green and blue. OK: they take
// the chosen ones and the alpha byte stays; true. Cancel: false, unchanged.
bool SelectColor(uint32_t& color);
// The application's window, or null before it exists.
platform::HWND GetAppHWND();

} // namespace GUI
