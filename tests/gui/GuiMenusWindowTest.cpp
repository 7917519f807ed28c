// The running program in a real window with a form of a face grid, a check
// list and a pop-up menu: a private X server, a copy of the sample working
// folder, and the menus probe starting the program's own start path there,
// driven by pushed mouse events. The screenshot ("gui_menus.bmp") stays for
// a developer to look at.
#include "GuiMenusProbe.h"
#include "support/ProbeWindow.h"

#include <gtest/gtest.h>

namespace {

// Pixels of the rectangle near the colour.
int CountNear(const testsupport::BmpImage& image, uint32_t rgb, int x1, int y1, int x2, int y2)
{
    int count = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            count += guitest::Near(image.At(x, y), rgb) ? 1 : 0;
    return count;
}

} // namespace

TEST(GuiMenusWindow, AMenuPoppedAtTheMouseOverAGridAndAListTakesTheClickOnItsEntry)
{
    testsupport::BmpImage image;
    guitest::RunProbeInWindow(GIX_GUI_MENUS_PROBE, "gui_menus.bmp", image);
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_EQ(image.Width(), 800);
    guitest::ExpectPoints(image, guitest::kMenusLookPoints);
    using namespace guitest;
    const int menuRight = kMenuX + kMenuWidth;
    EXPECT_GT(CountNear(image, kMenuSelect & 0xffffff, kMenuX, kMenuY, menuRight, kMenuY + 100), 40)
        << "the selection picture behind the entry under the mouse";
    EXPECT_GT(CountNear(image, 0x000000, kMenuX, kMenuY, menuRight, kMenuY + 100), 20) << "black entry texts";
    EXPECT_GT(CountNear(image, kFacePage[1] & 0xffffff, kGridX, kGridY, kGridX + 240, kGridY + 180), 3000)
        << "the second page's faces";
    EXPECT_EQ(CountNear(image, kFacePage[0] & 0xffffff, kGridX, kGridY, kGridX + 240, kGridY + 180), 0)
        << "none of the first page";
}
