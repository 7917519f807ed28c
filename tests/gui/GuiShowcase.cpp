/*
 * Writes a set of small textures with known colours to disk, loads them into GUI pictures and
 * draws them at fixed screen places together with fills, outlines, shadowed text and tips. The
 * constructor does the one-time work: files first, then fonts and screen, then the pictures. Draw
 * only uses what it prepared. The table of points repeats Draw's coordinates and colours by hand,
 * so a change to a texture, a scale or a position has to be carried into the table too.
 */
#include "GuiShowcase.h"

#include "gui/core/CGuiData.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <vector>

namespace guitest {
namespace {

constexpr uint32_t kRed = 0xffc03030;
// Alpha 0x80 is 128 of 255. Over kRed the red channel becomes (0x30 * 128 + 0xc0 * 127) / 255,
// about 0x78, which is where the 0x784098 in the table comes from.
constexpr uint32_t kHalfBlue = 0x803050ff;
constexpr uint32_t kTeal = 0xff20c0c0;
constexpr uint32_t kStripeA = 0xfff0f0f0;
constexpr uint32_t kStripeB = 0xff202020;
// The program's own background colour.
constexpr uint32_t kBackground = 0x0a0a7d;

GUI::CGuiData* Panel()
{
    auto* panel = new GUI::CGuiData;
    panel->SetPos(20, 20);
    panel->SetSize(360, 200);
    panel->Refresh();
    return panel;
}

void WritePictures()
{
    std::vector<uint32_t> checker;
    // Squares of 8 pixels: pixel 8 gives 1 + 0, which is odd, so it takes the darker colour.
    for (int i = 0; i < 16 * 16; ++i)
        checker.push_back(((i % 16) / 8 + (i / 16) / 8) % 2 ? 0xff203060 : 0xff304878);
    testsupport::WriteFile("texture/showcase/centre.tga", testsupport::MakeTga(16, 16, checker));
    std::vector<uint32_t> atlas;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // True for the first four 8 x 8 tiles in reading order: the whole top row and the left
            // tile of the second.
            const bool corner = (y < 8 && x < 24) || (y < 16 && x < 8);
            // The one-pixel edge of each tile, which shows only in the corner tiles because the
            // colour choice tests corner first.
            const bool rim = x % 8 == 0 || y % 8 == 0 || x % 8 == 7 || y % 8 == 7;
            atlas.push_back(!corner ? 0xffa07830 : rim ? 0xff806020 : 0xffd0a040);
        }
    testsupport::WriteFile("texture/showcase/border.tga", testsupport::MakeTga(24, 24, atlas));
    std::vector<uint32_t> strip;
    const uint32_t kFrames[4] = {0xffe04040, 0xff40e040, 0xff4040e0, 0xffe0e040};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            strip.push_back(kFrames[x / 16]);
    testsupport::WriteFile("texture/showcase/strip.tga", testsupport::MakeTga(64, 16, strip));
    // Plain white, so the tint given to RenderColor arrives on the screen unchanged.
    testsupport::WriteFile("texture/showcase/white.tga", testsupport::MakeTga(8, 8, 0xffffffffu));
    std::vector<uint32_t> stripes;
    for (int i = 0; i < 32 * 32; ++i)
        stripes.push_back((i % 32) / 4 % 2 ? kStripeB : kStripeA);
    testsupport::WriteFile("texture/showcase/stripes.tga", testsupport::MakeTga(32, 32, stripes));
}

} // namespace

// Blends as the sprite does: the colour's share by its alpha over what lies below.
const ShowcasePoint kShowcasePoints[] = {
    {"opaque fill", 440, 110, kRed & 0xffffff},
    {"translucent fill over it", 495, 145, 0x784098},
    {"translucent fill over the background", 550, 180, 0x1d2dbe},
    {"tinted picture", 450, 250, kTeal & 0xffffff},
    {"first frame of the strip", 430, 50, 0xe04040},
    {"fourth frame of the strip", 550, 50, 0xe0e040},
    {"outline", 650, 101, 0x40ff40},
    {"clipped sprite at the clip's left edge", kClipLeft, kClipTop + 5, kStripeB & 0xffffff},
    {"clipped sprite inside", kClipLeft + 5, kClipTop + 5, kStripeA & 0xffffff},
    {"left of the clip", kClipLeft - 1, kClipTop + 5, kBackground},
    {"below the clip", kClipLeft + 5, kClipTop + kClipHeight, kBackground},
};
// The header declares the array without a size, so the count has to be worked out here for users
// in other sources.
const int kShowcasePointCount = static_cast<int>(sizeof(kShowcasePoints) / sizeof(kShowcasePoints[0]));

Showcase::Showcase(int screenWidth, int screenHeight)
    : m_frame(Panel()), m_strip(nullptr, 4), m_white(nullptr, 1), m_stripes(nullptr, 1)
{
    // The files must exist before the LoadImage calls below.
    WritePictures();
    GUI::CGuiFont& fonts = GUI::CGuiFont::I();
    fonts.AddFont("\xCB\xCE\xCC\xE5", 0, 12, 14);
    fonts.AddFont("\xBA\xDA\xCC\xE5", 1, 16, 18);
    GUI::CGuiRender::I().SetScreen(screenWidth, screenHeight, false);
    m_frame.SetIsBorder(true);
    m_frame.LoadImage("texture/showcase/centre.tga", 16, 16, 0, 0, "texture/showcase/border.tga", 8, 8);
    m_frame.Refresh();
    // Frame i is cut at x = i * 16 and doubled to 32 pixels, so Draw's step of 40 leaves a gap of
    // 8.
    for (int i = 0; i < 4; ++i)
        m_strip.LoadImage("texture/showcase/strip.tga", 16, 16, i, i * 16, 0, 2.0f, 2.0f);
    m_white.LoadImage("texture/showcase/white.tga", 8, 8, 0, 0, 0, 8.0f, 8.0f);
    m_stripes.LoadImage("texture/showcase/stripes.tga", 32, 32, 0, 0, 0, 3.0f, 3.0f);
}

void Showcase::Draw()
{
    GUI::CGuiRender& render = GUI::CGuiRender::I();
    GUI::CGuiFont& fonts = GUI::CGuiFont::I();
    m_frame.Render();
    fonts.RenderShadow(0, "\xD6\xD0\xCE\xC4\xBD\xE7\xC3\xE6 GUI text 123", 40, 40, 0xffffffff, 0xff000000);
    fonts.RenderShadow(1, "\xBB\xAD\xCD\xBC Drawing", 40, 70, 0xffffd040, 0xff000000);
    fonts.RenderTip("\xCC\xE1\xCA\xBE tip", 40, 150);
    for (int i = 0; i < 4; ++i)
        m_strip.RenderFrame(i, 420 + i * 40, 40);
    render.FillFrame(420, 100, 520, 160, kRed);
    // Must follow the red fill: the two share 470..520 by 130..160, where the table expects the
    // blend.
    render.FillFrame(470, 130, 570, 190, kHalfBlue);
    render.LineFrame(600, 100, 700, 160, 0xff40ff40);
    m_white.RenderColor(420, 220, kTeal);
    render.SetClipRect(kClipLeft, kClipTop, kClipWidth, kClipHeight);
    // Starting 20 pixels outside the clip puts sprite pixel 20 on its left edge: 20 / 3 is texture
    // column 6, a dark stripe. Five pixels on, column 8 is light.
    m_stripes.Render(kClipLeft - 20, kClipTop - 20);
    // The outline below lies outside the clip, so the clip has to be lifted first.
    render.ResetClipRect();
    render.LineFrame(kClipLeft - 4, kClipTop - 4, kClipLeft + kClipWidth + 4, kClipTop + kClipHeight + 2, 0xffffffff);
    fonts.RenderCenterTip("centre tip", 600, 300);
}

} // namespace guitest
