// The UI_ functions for GUI-wide settings: chat colours, drag snapping, the
// faces of the text layout, the pictures of list bars, head texts, skill
// and charge marks, and the word filter.
#include "scene/GuiScriptFunctions.h"

#include "gui/controls/CGraph.h"
#include "gui/controls/CItemBar.h"
#include "gui/core/CDrag.h"
#include "gui/draw/CGuiPic.h"
#include "gui/draw/CTextParse.h"
#include "scene/GuiScriptArgs.h"
#include "tables/WordFilter.h"
#include "ui/CEquipMgr.h"
#include "ui/CHeadSay.h"
#include "ui/social/ChatChannels.h"

#include <memory>
#include <vector>

using namespace GUI;
using namespace guiscript;

namespace {

// The text layout draws the faces it is given; they stay here until exit.
std::vector<std::unique_ptr<CGraph>>& TextFaces()
{
    static std::vector<std::unique_ptr<CGraph>> faces;
    return faces;
}

// An animation of frames side by side in one texture.
void LoadAnimation(CGuiPic& pic, int frames, const char* file, int w, int h, int x, int y)
{
    pic.SetMax(frames);
    (void)pic.LoadAllImage(file, w, h, x, y);
}

} // namespace

int UI_SetChatColor(int world, int local, int team, int guild, int system, int notice, int trade, int secret)
{
    const struct {
        int bit;
        int color;
    } kChannels[] = {{0x8, world},   {0x2, local},    {0x20, team},  {0x40, guild},
                     {0x100, system}, {0x80, notice}, {0x10, trade}, {0x4, secret}};
    for (const auto& channel : kChannels)
        (void)SetChannelColor(channel.bit, static_cast<uint32_t>(channel.color));
    return kOk;
}

int UI_SetDragSnapToGrid(int w, int h)
{
    CDrag::SetSnapToGrid(w, h);
    return kOk;
}

int UI_SetTextParse(int face, const char* file, int w, int h, int x, int y, int frames)
{
    // The first picture of a face stays, so a second one is not even made.
    if (g_TextParse.GetFace(face))
        return kOk;
    auto& picture = TextFaces().emplace_back(std::make_unique<CGraph>(file, w, h, x, y, frames));
    g_TextParse.AddFace(face, picture.get());
    return kOk;
}

int UI_ItemBarLoadImage(const char* file, int w, int h, int x, int y)
{
    (void)CItemBar::LoadImage(file, w, h, x, y);
    return kOk;
}

int UI_LoadHeadSayFaceImage(int face, int frames, int drawW, int drawH, const char* file, int w, int h, int x, int y)
{
    CGuiPic* pic = CHeadSay::GetFaceImage(face);
    if (!pic || frames <= 0)
        return kFail;
    LoadAnimation(*pic, frames, file, w, h, x, y);
    pic->SetScale(drawW, drawH);
    return kOk;
}

int UI_LoadHeadSayShopImage(int index, int drawW, int drawH, const char* file, int w, int h, int x, int y)
{
    CGuiPic* pic = CHeadSay::GetShopImage(index);
    if (!pic)
        return kFail;
    (void)pic->LoadImage(file, w, h, 0, x, y);
    pic->SetScale(drawW, drawH);
    return kOk;
}

int UI_LoadHeadSayLifeImage(int drawW, int drawH, const char* file, int w, int h, int x, int y, int layout)
{
    constexpr int kSideBySide = 1;
    CGuiPic* pic = CHeadSay::GetLifeImage();
    (void)pic->LoadImage(file, w, h, 0, x, y);
    if (layout == kSideBySide)
        (void)pic->LoadImage(file, w, h, 1, x + w, y);
    else
        (void)pic->LoadImage(file, w, h, 1, x, y + h);
    pic->SetScale(drawW, drawH);
    return kOk;
}

int UI_SetHeadSayBkgColor(int color)
{
    CHeadSay::SetBkgColor(static_cast<uint32_t>(color));
    return kOk;
}

int UI_LoadSkillActiveImage(const char* file, int frames, int w, int h, int x, int y)
{
    LoadAnimation(*CEquipMgr::GetSkillActiveImage(), frames, file, w, h, x, y);
    return kOk;
}

int UI_LoadChargeImage(int index, const char* file, int frames, int w, int h, int x, int y)
{
    CGuiPic* pic = CEquipMgr::GetChargeImage(index);
    if (!pic)
        return kFail;
    LoadAnimation(*pic, frames, file, w, h, x, y);
    return kOk;
}

int UI_AddFilterTextToNameTable(const char* word) { return AddFilterText(kNameFilterList, word) ? 1 : 0; }

int UI_AddFilterTextToDialogTable(const char* word) { return AddFilterText(kDialogFilterList, word) ? 1 : 0; }
