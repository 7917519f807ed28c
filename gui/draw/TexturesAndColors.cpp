/*
 * Forwards the GUI's requests to the global texture set, the colour dialog and the application
 * object. The global pointers are tested on each call, so a lookup made too early yields null.
 */
#include "gui/draw/TexturesAndColors.h"

#include "app/CGameApp.h"
#include "platform/ColorDialog.h"
#include "tables/VLTexSet.h"

namespace GUI {

const Vexlor::VLTexture* GetTexture(int nTexture, bool bAsync)
{
    VLTexSet* set = VLTexSet::I();
    return set ? static_cast<const Vexlor::VLTexture*>(set->GetRawData(nTexture, bAsync)) : nullptr;
}

CRawDataInfo* GetTextureInfo(int nTexture)
{
    VLTexSet* set = VLTexSet::I();
    return set ? set->GetRawDataInfo(nTexture) : nullptr;
}

bool SelectColor(uint32_t& color)
{
    platform::COLORREF custom[platform::kCustomColorCount] = {};
    custom[0] = platform::RgbToColorRef(color);
    platform::CHOOSECOLOR choice;
    choice.hwndOwner = GetAppHWND();
    choice.rgbResult = platform::RgbToColorRef(color);
    choice.lpCustColors = custom;
    // CC_RGBINIT makes the dialog start on rgbResult instead of its own default.
    choice.Flags = platform::CC_SOLIDCOLOR | platform::CC_FULLOPEN | platform::CC_RGBINIT;
    if (!platform::ChooseColorA(&choice))
        return false;
    // A COLORREF carries no alpha, so the old byte is merged back: 0x80FF0000 with pure green
    // chosen becomes 0x8000FF00.
    color = (color & 0xFF000000u) | platform::ColorRefToRgb(choice.rgbResult);
    return true;
}

platform::HWND GetAppHWND() { return g_pGameApp ? g_pGameApp->GetHWND() : nullptr; }

} // namespace GUI
