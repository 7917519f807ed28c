#pragma once
// The GUI's drawing on one screen, for looking at it in a real window: the
// pictures are made here as files, the fonts declared, the screen set up.
#include "gui/draw/CFramePic.h"
#include "gui/draw/CGuiPic.h"

#include <cstdint>

namespace guitest {

// Where the window test looks, and what it expects there.
struct ShowcasePoint {
    const char* what;
    int x, y;
    uint32_t rgb;
};
extern const ShowcasePoint kShowcasePoints[];
extern const int kShowcasePointCount;
// The clip rectangle the striped sprite is cut by.
constexpr int kClipLeft = 520;
constexpr int kClipTop = 220;
constexpr int kClipWidth = 60;
constexpr int kClipHeight = 40;

// The colours of the probe's forms below the showcase.
constexpr uint32_t kRearForm = 0xffc03030;
constexpr uint32_t kFrontForm = 0xff30c030;
constexpr uint32_t kHotForm = 0xff3030c0;
constexpr uint32_t kModalForm = 0xffe0c020;

class Showcase {
public:
    Showcase(int screenWidth, int screenHeight);
    void Draw();

private:
    GUI::CFramePic m_frame;
    GUI::CGuiPic m_strip;
    GUI::CGuiPic m_white;
    GUI::CGuiPic m_stripes;
};

} // namespace guitest
