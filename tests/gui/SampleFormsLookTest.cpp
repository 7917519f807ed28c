// How the sample GUI scripts' windows read on screen, pixel by pixel: a
// window hides what lies behind it, a caption never starts on its button's
// bevel and stands in its middle, the pop-up menus' entries stand out from their ground, the chat
// lines read over the brightest and the darkest ground, a quest's rewards read on their frames and the
// pages' texts on their paper; every item place and check box shows its frame, and every list column
// its heading.
#include "GuiFixture.h"
#include "support/LetterContrast.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CColorItem.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CPageItem.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTitle.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "gui/core/CMenuItem.h"
#include "gui/draw/CFramePic.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CHintBox.h"
#include "tulua/TuLua.h"
#include "ui/CStartMgr.h"
#include "ui/social/CCozeForm.h"
#include "ui/social/ChatChannels.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace GUI;

namespace {

// The least contrast of a text that must be read.
constexpr double kReadable = 4.5;

double Linear(uint32_t channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t rgb)
{
    return 0.2126 * Linear(rgb >> 16 & 0xFF) + 0.7152 * Linear(rgb >> 8 & 0xFF) + 0.0722 * Linear(rgb & 0xFF);
}

// The contrast ratio of two colours (0xRRGGBB, any alpha bits ignored).
double Contrast(uint32_t a, uint32_t b)
{
    const double la = Luminance(a & 0xFFFFFF);
    const double lb = Luminance(b & 0xFFFFFF);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The chat lists' rows, as the chat box makes them.
constexpr int kRowHeight = 18;

// How far the pixel of the rectangle that stands out most from `behind`
// stands out: a text's glyphs against what lies behind them.
double BestContrast(const testsupport::BmpImage& shot, uint32_t behind, int x1, int y1, int x2, int y2)
{
    double best = 1.0;
    for (int py = y1; py < y2; ++py)
        for (int px = x1; px < x2; ++px)
            best = std::max(best, Contrast(shot.At(px, py), behind));
    return best;
}

// The colour most pixels of the rectangle have: the ground of a strip.
uint32_t MostCommon(const testsupport::BmpImage& shot, int x1, int y1, int x2, int y2)
{
    std::map<uint32_t, int> counts;
    for (int py = y1; py < y2; ++py)
        for (int px = x1; px < x2; ++px)
            ++counts[shot.At(px, py)];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The least contrast of a graphic that must be seen.
constexpr double kVisible = 3.0;

// The pixels of the rim of an item's place of 32 x 32 at (x, y) that do not
// stand out from the ground around the place.
int FaintRimPixels(const testsupport::BmpImage& shot, int x, int y, uint32_t ground)
{
    constexpr int kPlace = 32;
    int faint = 0;
    for (int i = 0; i < kPlace; ++i)
        for (const auto& [px, py] : {std::pair{x + i, y}, std::pair{x + i, y + kPlace - 1}, std::pair{x, y + i},
                                     std::pair{x + kPlace - 1, y + i}})
            faint += Contrast(shot.At(px, py), ground) < kVisible ? 1 : 0;
    return faint;
}

class SampleFormsLook : public GuiFixture {
protected:
    void SetUp() override
    {
        CopySampleScripts();
        TLU_SetErrorFile("lua_err.txt");
        Start(800, 600);
        // The frames below draw in the test's own scene, which takes the
        // place of the world scene the scene scripts made.
        EnterDrawingScene();
    }

    // Every form the sample scripts built, each once.
    static std::set<CForm*> Forms()
    {
        const auto& all = CFormMgr::I().GetAllForms();
        return {all.begin(), all.end()};
    }

    // The control of that name and class in the sample form, after a frame
    // that drew the form and so laid its controls out; null when missing.
    template <typename Control>
    Control* DrawnControl(const char* formName, const char* name)
    {
        CForm* form = CFormMgr::I().Find(formName);
        if (!form)
            return nullptr;
        Frame([&] { form->Render(); });
        return dynamic_cast<Control*>(form->Find(name));
    }

    static bool HasFrame(CForm* form)
    {
        const stGuiFrame* middle = form->GetFrameImage()->GetImage(CFramePic::ppCenter);
        return middle && middle->nTexture >= 0;
    }
};

// A label of the world (a booth's sign) drawn before a window at its place
// leaves no pixel of itself on the window: the frames' grounds are solid.
TEST_F(SampleFormsLook, AFormOverATextLabelLeavesNoLabelPixelVisible)
{
    int checked = 0;
    for (CForm* form : Forms()) {
        // The minimap, drawn before the windows, shows through its frame.
        if (!HasFrame(form) || form->GetName() == "frmMinimap")
            continue;
        SCOPED_TRACE(form->GetName());
        const int x = form->GetX();
        const int y = form->GetY();
        const auto draw = [&](bool label) {
            return Frame([&] {
                if (label)
                    for (int row = y; row < form->GetY2(); row += 12)
                        CGuiFont::I().Render("Marco's Wares Marco's Wares Marco's Wares", x, row, 0xFFFFFFFF);
                form->Render();
            });
        };
        const testsupport::BmpImage bare = draw(false);
        const testsupport::BmpImage labelled = draw(true);
        int shown = 0;
        for (int py = y; py < std::min(form->GetY2(), 600); ++py)
            for (int px = x; px < std::min(form->GetX2(), 800); ++px)
                shown += bare.At(px, py) != labelled.At(px, py) ? 1 : 0;
        EXPECT_EQ(shown, 0) << "label pixels seen through the window";
        ++checked;
    }
    EXPECT_GT(checked, 20);
}

// The caption stands at its button's left edge, after the spaces that centre
// it: the button's picture has no bevel there, so every pixel under the
// caption's first letter is the face.
TEST_F(SampleFormsLook, NoBevelPixelLiesUnderACaptionsFirstLetter)
{
    int checked = 0;
    for (CForm* form : Forms()) {
        std::set<CTextButton*> buttons;
        for (CCompent* control : form->GetAllCompents())
            if (auto* button = dynamic_cast<CTextButton*>(control); button && !button->GetCaption().empty())
                buttons.insert(button);
        if (buttons.empty())
            continue;
        // A form's buttons lie apart: one frame shows the pictures of all.
        const testsupport::BmpImage shot = Frame([&] {
            Vexlor::g_Render.FillRect(0, 0, 800, 600, 0xFF000000);
            for (CTextButton* button : buttons)
                button->GetImage()->Render(button->GetX(), button->GetY());
        });
        for (CTextButton* button : buttons) {
            SCOPED_TRACE(form->GetName() + "/" + button->GetName());
            // The spaces that centre a caption go before its first letter.
            const std::string caption = button->GetCaption();
            const size_t lead = caption.find_first_not_of(' ');
            if (lead == std::string::npos)
                continue;
            const std::string first = caption.substr(lead, 1);
            int w = 0;
            int h = 0;
            CGuiFont::I().GetSize(first.c_str(), w, h);
            int spaces = 0;
            if (lead > 0)
                CGuiFont::I().GetSize(caption.substr(0, lead).c_str(), spaces, h);
            const int x = button->GetX() + spaces;
            const int y = button->GetY();
            const int x2 = std::min({x + w, button->GetX2(), 800});
            const int y2 = std::min({y + h, button->GetY2(), 600});
            if (x < 0 || y < 0 || x2 <= x || y2 <= y)
                continue;
            const uint32_t face = shot.At((x + x2) / 2, (y + y2) / 2);
            EXPECT_EQ(shot.CountOtherThan(face, x, y, x2, y2), 0) << "a bevel under '" << first << "'";
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}

// A caption reads whole and centred on its button: it fits on the button's
// face (the button less its rim at the right and bottom) and the middle of
// its glyphs lies within half a glyph of the face's middle, across, and
// within two pixels of it up and down: a caption that stands at the face's
// top leaves a wide strip of face below it.
TEST_F(SampleFormsLook, CaptionsStandInTheMiddleOfTheirButtons)
{
    constexpr int kGlyphWidth = 6;
    constexpr int kRim = 2;
    int checked = 0;
    for (CForm* form : Forms()) {
        std::set<CTextButton*> buttons;
        for (CCompent* control : form->GetAllCompents())
            if (auto* button = dynamic_cast<CTextButton*>(control); button && !button->GetCaption().empty() &&
                                                                    button->GetX2() <= 800 && button->GetY2() <= 600)
                buttons.insert(button);
        if (buttons.empty())
            continue;
        const auto draw = [&](bool captions) {
            return Frame([&] {
                Vexlor::g_Render.FillRect(0, 0, 800, 600, 0xFF000000);
                for (CTextButton* button : buttons)
                    if (captions)
                        button->Render();
                    else
                        button->GetImage()->Render(button->GetX(), button->GetY());
            });
        };
        const testsupport::BmpImage bare = draw(false);
        const testsupport::BmpImage captioned = draw(true);
        for (CTextButton* button : buttons) {
            const std::string caption = button->GetCaption();
            const size_t glyphs = caption.size() - caption.find_first_not_of(' ');
            SCOPED_TRACE(form->GetName() + "/" + button->GetName() + " '" + caption + "'");
            // The whole caption lies on the face, a pixel clear of each edge.
            if (static_cast<int>(glyphs) * kGlyphWidth + 2 > button->GetWidth() - kRim) {
                ADD_FAILURE() << "the caption is wider than its button's face";
                continue;
            }
            int left = 800, right = -1, top = 600, bottom = -1;
            for (int py = button->GetY(); py < button->GetY2(); ++py)
                for (int px = button->GetX(); px < button->GetX2(); ++px)
                    if (bare.At(px, py) != captioned.At(px, py)) {
                        left = std::min(left, px);
                        right = std::max(right, px);
                        top = std::min(top, py);
                        bottom = std::max(bottom, py);
                    }
            ASSERT_GE(right, left) << "no glyph drawn";
            const double across = (left + right + 1) / 2.0 - (button->GetX() + (button->GetWidth() - kRim) / 2.0);
            EXPECT_LE(std::abs(across), kGlyphWidth / 2.0 + 1.0);
            // A sign such as "_" or "'" keeps its own place in the line.
            if (std::isalnum(static_cast<unsigned char>(caption.back()))) {
                const double down = (top + bottom + 1) / 2.0 - (button->GetY() + (button->GetHeight() - kRim) / 2.0);
                EXPECT_LE(std::abs(down), 2.0);
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

// A window's title stands in its own strip: no other control of the form
// lies under it, and the game's main windows have one.
TEST_F(SampleFormsLook, ATitleLiesClearOfTheWindowsControls)
{
    std::set<std::string> titled;
    for (CForm* form : Forms()) {
        auto* title = dynamic_cast<CLabel*>(form->Find("labFormTitle"));
        if (!title)
            continue;
        titled.insert(form->GetName());
        SCOPED_TRACE(form->GetName());
        int w = 0;
        int h = 0;
        CGuiFont::I().GetSize(title->GetCaption(), w, h);
        const int x2 = title->GetX() + w;
        const int y2 = title->GetY() + h;
        for (CCompent* control : form->GetAllCompents()) {
            if (control != title && control->GetIsShow()) {
                EXPECT_FALSE(control->GetX() < x2 && title->GetX() < control->GetX2() && control->GetY() < y2 &&
                             title->GetY() < control->GetY2())
                    << control->GetName() << " lies under the title";
            }
        }
    }
    for (const char* name : {"frmBigmap", "frmManage", "frmState", "frmSystem", "frmVideo", "frmHead", "frmConAsk",
                             "frmCity", "frmGuildPK", "frmItem", "frmAddFriend", "frmNPCforge", "frmMakeEquip",
                             "frmNPCtrade", "frmBooth", "frmGame", "frmAudio"})
        EXPECT_TRUE(titled.count(name)) << name;
    // The storage's title is its owner's name, in the titles' place and colour.
    const auto* bagTitle = dynamic_cast<CLabel*>(CFormMgr::I().Find("frmItem")->Find("labFormTitle"));
    CForm* storage = CFormMgr::I().Find("frmNPCstorage");
    ASSERT_NE(storage, nullptr);
    const auto* owner = dynamic_cast<CLabel*>(storage->Find("labOwnerName"));
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->GetTextColor(), bagTitle->GetTextColor());
    EXPECT_EQ(std::make_pair(owner->GetLeft(), owner->GetTop()), std::make_pair(bagTitle->GetLeft(), bagTitle->GetTop()));
}

// The windows that take items show, before anything lies in them, their
// titles, which read on their ground, and the frame of every place an item
// goes: the rim of each empty slot and of each cell in view of their goods
// grids (the shop's and the stall's too, where an icon stands in the middle
// of a wide cell) stands out from the ground around it, and the bag's
// places have hints. While the forge mills, its milling title lies over the
// forge's own, and reads as well.
TEST_F(SampleFormsLook, AnEmptyItemWindowShowsItsTitleAndTheFrameOfEachPlace)
{
    const auto titleStrip = [](CForm* form) {
        return std::array{form->GetX() + 12, form->GetY() + 6, form->GetX() + 132, form->GetY() + 22};
    };
    for (const char* name : {"frmNPCforge", "frmMakeEquip", "frmItem", "frmNPCtrade", "frmBooth"}) {
        CForm* form = CFormMgr::I().Find(name);
        ASSERT_NE(form, nullptr) << name;
        SCOPED_TRACE(name);
        const testsupport::BmpImage shot = Frame([&] { form->Render(); });
        const auto [x1, y1, x2, y2] = titleStrip(form);
        EXPECT_GE(BestContrast(shot, MostCommon(shot, x1, y1, x2, y2), x1, y1, x2, y2), kReadable) << "no title";
        int places = 0;
        for (CCompent* control : form->GetAllCompents()) {
            if (auto* slot = dynamic_cast<COneCommand*>(control); slot && slot->GetIsShow()) {
                ASSERT_EQ(slot->GetCommand(), nullptr);
                const uint32_t ground = shot.At(slot->GetX() - 2, slot->GetY() + slot->GetHeight() / 2);
                EXPECT_EQ(FaintRimPixels(shot, slot->GetX(), slot->GetY(), ground), 0) << slot->GetName();
                // The bag's places name what they take under the mouse.
                if (form->GetName() == "frmItem") {
                    EXPECT_EQ(slot->GetHintCompent(slot->GetX() + 16, slot->GetY() + 16), slot) << slot->GetName();
                }
                ++places;
            }
            auto* grid = dynamic_cast<CGoodsGrid*>(control);
            if (!grid || !grid->GetIsShow())
                continue;
            const uint32_t ground = shot.At(grid->GetX() - 3, grid->GetY() + 16);
            int x = 0;
            int y = 0;
            int unframed = 0;
            for (int cell = 0; grid->GetCellCentre(cell, x, y); ++cell, ++places)
                unframed += FaintRimPixels(shot, x - 16, y - 16, ground) > 0 ? 1 : 0;
            EXPECT_EQ(unframed, 0) << "cells without a frame in " << grid->GetName();
        }
        EXPECT_GE(places, 3);
    }

    CForm* forge = CFormMgr::I().Find("frmNPCforge");
    CGuiData* milling = forge->Find("imgMillingTitle");
    ASSERT_NE(milling, nullptr);
    const auto [x1, y1, x2, y2] = titleStrip(forge);
    const testsupport::BmpImage forging = Frame([&] { forge->Render(); });
    milling->SetIsShow(true);
    const testsupport::BmpImage milled = Frame([&] { forge->Render(); });
    milling->SetIsShow(false);
    EXPECT_GE(BestContrast(milled, MostCommon(milled, x1, y1, x2, y2), x1, y1, x2, y2), kReadable);
    int changed = 0;
    for (int py = y1; py < y2; ++py)
        for (int px = x1; px < x2; ++px)
            changed += forging.At(px, py) != milled.At(px, py) ? 1 : 0;
    EXPECT_GT(changed, 40) << "the milling title over the forge's";
}

// The forge and making windows tell the player what to do: a line says
// where the items come from, and every place has the name of what goes in
// it right under it. Every label reads on the window's ground, and a
// place's name keeps its letters inside its own box.
TEST_F(SampleFormsLook, TheForgeAndMakingPlacesCarryTheirNamesAndTheWindowSaysWhatToDo)
{
    for (const char* name : {"frmNPCforge", "frmMakeEquip"}) {
        CForm* form = CFormMgr::I().Find(name);
        ASSERT_NE(form, nullptr) << name;
        SCOPED_TRACE(name);
        const testsupport::BmpImage shot = Frame([&] { form->Render(); });
        bool saysWhatToDo = false;
        int places = 0;
        for (CCompent* control : form->GetAllCompents()) {
            auto* label = dynamic_cast<CLabel*>(control);
            if (label && label->GetIsShow() && *label->GetCaption()) {
                SCOPED_TRACE(label->GetCaption());
                const int x = label->GetX();
                const int y = label->GetY();
                const int right = x + label->GetWidth();
                EXPECT_GE(BestContrast(shot, MostCommon(shot, x, y, right, y + 16), x, y, right, y + 16), kReadable);
                const std::string caption = label->GetCaption();
                saysWhatToDo = saysWhatToDo || caption.find("from the bag") != std::string::npos;
            }
            auto* slot = dynamic_cast<COneCommand*>(control);
            if (!slot || !slot->GetIsShow())
                continue;
            SCOPED_TRACE(slot->GetName());
            auto* place = dynamic_cast<CLabel*>(form->Find((slot->GetName() + "Name").c_str()));
            ASSERT_NE(place, nullptr) << "the place has no name";
            const int centre = place->GetX() + place->GetWidth() / 2;
            EXPECT_NEAR(centre, slot->GetX() + slot->GetWidth() / 2, 3) << "centred under its place";
            EXPECT_GE(place->GetY(), slot->GetY() + slot->GetHeight());
            EXPECT_LE(place->GetY(), slot->GetY() + slot->GetHeight() + 6);
            const int top = place->GetY();
            const int left = place->GetX();
            const int right = left + place->GetWidth();
            const uint32_t ground = MostCommon(shot, left, top, right, top + 16);
            int outside = 0;
            for (int py = top; py < top + 16; ++py)
                for (int px = left - 8; px < right + 8; ++px)
                    outside += (px < left || px >= right) && Contrast(shot.At(px, py), ground) >= kVisible ? 1 : 0;
            EXPECT_EQ(outside, 0) << "letters outside the name's box";
            ++places;
        }
        EXPECT_TRUE(saysWhatToDo) << "no line says to drag the items from the bag";
        EXPECT_GE(places, 3);
    }
}

// The status panel's HP and SP bars carry their numbers, "now/most": the
// letters read on the bar, full or empty under them, and stay inside it.
TEST_F(SampleFormsLook, TheStatusPanelsBarsCarryTheirNumbersReadablyInsideThem)
{
    CForm* panel = CFormMgr::I().Find("frmDetail");
    ASSERT_NE(panel, nullptr);
    panel->SetIsShow(true);
    CStartMgr::SetMainHP(4321, 9999);
    CStartMgr::SetMainSP(9, 9999);
    for (const auto& [barName, numbersName, text] : {std::tuple{"proMainHP1", "labMainHP", "4321/9999"},
                                                     std::tuple{"proMainSP", "labMainSP", "9/9999"}}) {
        SCOPED_TRACE(barName);
        auto* bar = DrawnControl<CCompent>("frmDetail", barName);
        auto* numbers = DrawnControl<CLabel>("frmDetail", numbersName);
        ASSERT_TRUE(bar && numbers);
        EXPECT_STREQ(numbers->GetCaption(), text);
        const testsupport::BmpImage shot = Frame([&] { panel->Render(); });
        const uint32_t ink = numbers->GetTextColor() & 0xFFFFFF;
        const int x1 = bar->GetX();
        const int y1 = bar->GetY();
        const int x2 = x1 + bar->GetWidth();
        const int y2 = y1 + bar->GetHeight();
        EXPECT_GE(testsupport::LettersStandingOut(shot, ink, x1, y1, x2, y2, kReadable), 0.95);
        int outside = 0;
        for (int py = y1 - 2; py < y2 + 2; ++py)
            for (int px = x1; px < x2; ++px)
                outside += (py < y1 || py >= y2) && testsupport::IsLetterPixel(shot.At(px, py), ink) ? 1 : 0;
        EXPECT_EQ(outside, 0) << "letters above or below the bar";
    }
}

// The bag's equipment places carry their names in their frames: every
// letter reads on the frame's sunken middle and keeps a pixel of it between
// itself and the rim.
TEST_F(SampleFormsLook, EachEquipmentPlacesNameReadsInsideItsFrame)
{
    CForm* bag = CFormMgr::I().Find("frmItem");
    ASSERT_NE(bag, nullptr);
    const testsupport::BmpImage shot = Frame([&] { bag->Render(); });
    int named = 0;
    for (CCompent* control : bag->GetAllCompents()) {
        auto* slot = dynamic_cast<COneCommand*>(control);
        if (!slot || !slot->GetIsShow())
            continue;
        SCOPED_TRACE(slot->GetName());
        const int x = slot->GetX();
        const int y = slot->GetY();
        const uint32_t rim = shot.At(x, y);
        const uint32_t middle = shot.At(x + 2, y + 2);
        int letters = 0;
        for (int py = y + 1; py < y + 31; ++py)
            for (int px = x + 1; px < x + 31; ++px) {
                const uint32_t pixel = shot.At(px, py);
                if (pixel == middle || pixel == rim)
                    continue;
                ++letters;
                EXPECT_GE(Contrast(pixel, middle), kReadable) << px - x << "," << py - y;
                EXPECT_TRUE(px > x + 1 && px < x + 30 && py > y + 1 && py < y + 30) << px - x << "," << py - y;
            }
        named += letters > 0 ? 1 : 0;
    }
    EXPECT_GE(named, 10) << "the nine equipment places and the bin";
}

// A check box lies in its window as the item places do, on every form and
// whatever it is for: its face, clear or ticked, is as dark as the window's
// ground, its rim stands out from that ground, and the tick from the face.
TEST_F(SampleFormsLook, EveryCheckBoxIsADarkPlaceInALightRimWithATickThatStandsOut)
{
    int boxes = 0;
    for (CForm* form : Forms()) {
        std::vector<CCheckBox*> inForm;
        for (CCompent* control : form->GetAllCompents())
            if (auto* box = dynamic_cast<CCheckBox*>(control))
                inForm.push_back(box);
        if (inForm.empty() || !HasFrame(form))
            continue;
        // A form's boxes lie apart: one frame shows them all, clear or ticked.
        for (const int frame : {0, 1}) {
            const testsupport::BmpImage shot = Frame([&] {
                form->Render();
                for (CCheckBox* box : inForm)
                    box->GetImage()->RenderFrame(frame, box->GetX(), box->GetY());
            });
            const uint32_t ground = MostCommon(shot, form->GetX(), form->GetY(), std::min(form->GetX2(), 800),
                                               std::min(form->GetY2(), 600));
            for (CCheckBox* box : inForm) {
                SCOPED_TRACE(form->GetName() + "/" + box->GetName());
                const int x = box->GetX();
                const int y = box->GetY();
                const int side = box->GetHeight();
                const uint32_t face = shot.At(x + 2, y + 2);
                EXPECT_LT(Contrast(face, ground), 1.5) << "face " << std::hex << face << " on " << ground;
                EXPECT_GE(Contrast(shot.At(x, y + side / 2), ground), kVisible) << "rim";
                if (frame == 1) {
                    EXPECT_GE(BestContrast(shot, face, x + 2, y + 2, x + side - 2, y + side - 2), kVisible) << "tick";
                }
            }
        }
        boxes += static_cast<int>(inForm.size());
    }
    EXPECT_GE(boxes, 8);
}

// The forge's information rows (the item, its level, its sockets) stand in
// their list all at once: nothing scrolls there, so no scroll bar shows.
TEST_F(SampleFormsLook, TheForgesInformationRowsShowWithoutAScrollBar)
{
    auto* list = DrawnControl<CList>("frmNPCforge", "lstForgeItemState");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItems()->GetCount(), 7);
    EXPECT_FALSE(list->GetScroll()->GetIsShow());
}

// Each column of the guild list has a heading of its own above it: exactly
// one heading lies within each column, none stands over two.
TEST_F(SampleFormsLook, EachColumnOfTheGuildListHasItsOwnHeading)
{
    auto* view = DrawnControl<CListView>("frmConAsk", "lstAsk");
    ASSERT_NE(view, nullptr);
    std::vector<CCompent*> headings;
    for (CCompent* control : view->GetForm()->GetAllCompents()) {
        auto* button = dynamic_cast<CTextButton*>(control);
        auto* label = dynamic_cast<CLabel*>(control);
        const bool captioned = (button && !button->GetCaption().empty()) || (label && *label->GetCaption());
        if (captioned && control->GetIsShow() && control->GetY() >= view->GetY() - 30 && control->GetY2() <= view->GetY())
            headings.push_back(control);
    }
    CListItems* rows = view->GetList()->GetItems();
    ASSERT_EQ(rows->GetColumnCount(), 5);
    size_t placed = 0;
    int left = rows->GetLeft();
    for (int column = 0; column < rows->GetColumnCount(); ++column) {
        const int right = left + rows->GetColumnWidth(column);
        const auto within = [&](CCompent* heading) { return heading->GetX() >= left - 2 && heading->GetX2() <= right + 2; };
        const auto count = static_cast<size_t>(std::count_if(headings.begin(), headings.end(), within));
        EXPECT_EQ(count, 1u) << "column " << column << " from " << left << " to " << right;
        placed += count;
        left = right;
    }
    EXPECT_EQ(placed, headings.size()) << "a heading over two columns";
}

// The broadcast notice strip lies across the top of the screen, over every
// window: no letter of the status panel or of the minimap's map name lies
// under it, each label filled to its width, and it ends before the minimap. The big map lies clear of the
// strip, the status panel, the minimap and the window buttons.
TEST_F(SampleFormsLook, TheNoticeStripAndTheBigMapLeaveTheHudsTextsClear)
{
    CForm* detail = CFormMgr::I().Find("frmDetail");
    CForm* minimap = CFormMgr::I().Find("frmMinimap");
    CForm* buttons = CFormMgr::I().Find("frmMainFun");
    CForm* bigmap = CFormMgr::I().Find("frmBigmap");
    ASSERT_TRUE(detail && minimap && buttons && bigmap);
    std::vector<CLabel*> labels;
    for (CForm* form : {detail, minimap})
        for (CCompent* control : form->GetAllCompents())
            if (auto* label = dynamic_cast<CLabel*>(control))
                labels.push_back(label);
    ASSERT_GE(labels.size(), 3u);
    const int glyph = CGuiFont::I().GetWidth("W");
    ASSERT_GT(glyph, 0);
    const auto draw = [&](bool captions) {
        return Frame([&] {
            // A grey ground, which the strip's dark see-through ground changes.
            Vexlor::g_Render.FillRect(0, 0, 800, 600, 0xFF808080);
            for (CLabel* label : labels) {
                const std::string filled(static_cast<size_t>(label->GetWidth() / glyph), 'W');
                label->SetCaption(captions ? filled.c_str() : "");
                label->Render();
            }
        });
    };
    const testsupport::BmpImage bare = draw(false);
    const testsupport::BmpImage lettered = draw(true);
    g_pGameApp->ShowNotice("The harbour closes at dusk", 0xFFF01000);
    const testsupport::BmpImage strip = draw(false);
    int covered = 0;
    int left = 800, right = -1, top = 600, bottom = -1;
    for (int py = 0; py < 600; ++py)
        for (int px = 0; px < 800; ++px) {
            if (strip.At(px, py) == bare.At(px, py))
                continue;
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
            covered += lettered.At(px, py) != bare.At(px, py) ? 1 : 0;
        }
    ASSERT_GE(right, left) << "no notice drawn";
    EXPECT_EQ(covered, 0) << "letters under the notice strip";
    EXPECT_LT(right, minimap->GetX()) << "the notice strip over the minimap";

    const auto apart = [](int x1, int y1, int x2, int y2, CForm* other) {
        return x2 <= other->GetX() || other->GetX2() <= x1 || y2 <= other->GetY() || other->GetY2() <= y1;
    };
    EXPECT_TRUE(apart(left, top, right + 1, bottom + 1, bigmap)) << "the big map under the notice strip";
    for (CForm* form : {detail, minimap, buttons}) {
        SCOPED_TRACE(form->GetName());
        EXPECT_TRUE(apart(bigmap->GetX(), bigmap->GetY(), bigmap->GetX2(), bigmap->GetY2(), form));
    }
}

// A system line of the server shows in the notice strip across the top of
// the screen, over the world: its letters stand out from the pixels around
// them over the sample's brightest ground (white above the sand lit near
// white), its grass and sea, and black.
TEST_F(SampleFormsLook, TheNoticeStripsLineReadsOverTheBrightestAndTheDarkestGround)
{
    ASSERT_TRUE(TLU_LoadScript("scripts/lua/scene/face.tlu"));
    CCozeForm::GetInstance()->OnSystemSay("", "The harbour closes at dusk");
    int w = 0;
    int h = 0;
    CGuiFont::I().GetSize("[System notice]The harbour closes at dusk", w, h);
    // The strip's text begins at (198, 5).
    constexpr int kLeft = 198;
    constexpr int kTop = 5;
    const uint32_t letters = GetChannelColor(kChannelSystem) & 0xFFFFFF;
    for (const uint32_t world : {0xFFFFFFFFu, 0xFFDCC88Cu, 0xFF3C963Cu, 0xFF1040A0u, 0xFF000000u}) {
        SCOPED_TRACE(testing::Message() << std::hex << world);
        const testsupport::BmpImage shot = Frame([&] { Vexlor::g_Render.FillRect(0, 0, 800, 600, world); });
        EXPECT_GE(testsupport::LettersStandingOut(shot, letters, kLeft, kTop, kLeft + w, kTop + h, kReadable), 0.9);
    }
}

// The right-click menu's entries are drawn black, the disabled ones grey:
// both read on the menu's ground, the black ones best, and the black entry
// under the mouse reads on the selection bar. A press on a greyed entry
// moves the bar under it: its grey letters stand out from the bar as a
// graphic must.
TEST_F(SampleFormsLook, MenuEntriesReadOnTheirGroundAndOnTheSelectionBar)
{
    CMenu* menu = CMenu::FindMenu("mainMouseRight");
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->GetItemCount(), 3);
    CForm* owner = CFormMgr::I().FindInTemplete("frmMain800", 1);
    ASSERT_NE(owner, nullptr);
    owner->PopMenu(menu, 200, 200);
    menu->GetMenuItem(1)->SetIsEnabled(false);
    CMenuItem* chosen = menu->GetMenuItem(2);
    const int rowHeight = chosen->GetHeight() + menu->GetSpacing();
    const int chosenTop = menu->GetItemsTop() + 2 * rowHeight;
    menu->MouseRun(menu->GetItemsLeft() + 2, chosenTop + 1, kMove);
    ASSERT_EQ(menu->GetSelectItem(), chosen);
    const testsupport::BmpImage shot = Frame([&] { menu->Render(); });

    // The ground right of the entries' texts, the bar in its first row.
    const int left = menu->GetItemsLeft();
    const int clear = menu->GetX2() - 8;
    const int top = menu->GetItemsTop();
    const uint32_t ground = shot.At(clear, top + chosen->GetHeight() / 2);
    const uint32_t bar = shot.At(left + 1, chosenTop);
    const double enabled = BestContrast(shot, ground, left, top, clear, top + rowHeight);
    EXPECT_GE(enabled, kReadable);
    EXPECT_GT(enabled, BestContrast(shot, ground, left, top + rowHeight, clear, top + 2 * rowHeight))
        << "a disabled entry stands out more";
    EXPECT_GE(Contrast(CMenuItem::kEnabledColor, bar), kReadable);

    CMenuItem* greyed = menu->GetMenuItem(1);
    menu->MouseRun(left + 2, top + rowHeight + 1, kPress);
    ASSERT_EQ(menu->GetSelectItem(), greyed);
    const testsupport::BmpImage pressed = Frame([&] { menu->Render(); });
    EXPECT_GE(BestContrast(pressed, bar, left, top + rowHeight, clear, top + rowHeight + greyed->GetHeight()),
              kVisible);
}

// The chat lists lie over the world: over the brightest ground (white) and
// the darkest (black) every channel's colour reads on what lies behind its
// lines, and the lines' glyphs are drawn in it.
TEST_F(SampleFormsLook, ChatLinesReadOverTheBrightestAndTheDarkestGround)
{
    ASSERT_TRUE(TLU_LoadScript("scripts/lua/scene/face.tlu"));
    CForm* chat = CFormMgr::I().FindInTemplete("frmMain800", 1);
    ASSERT_NE(chat, nullptr);
    auto* said = dynamic_cast<CList*>(chat->Find("lstOnSay"));
    auto* notices = dynamic_cast<CList*>(chat->Find("lstOnSaySystem"));
    ASSERT_NE(said, nullptr);
    ASSERT_NE(notices, nullptr);
    // The chat box lives as long as the program: lines of earlier tests go.
    said->GetItems()->Clear();
    notices->GetItems()->Clear();
    CCozeForm& coze = *CCozeForm::GetInstance();
    coze.OnWorldSay("Marlin", "Hello, world");
    coze.OnTradeSay("Marlin", "Selling apples");
    coze.OnGuildSay("Marlin", "Gulls, gather");
    coze.AddSysInfo("You enter new waters.");
    ASSERT_EQ(said->GetItems()->GetCount(), 3);
    ASSERT_EQ(notices->GetItems()->GetCount(), 1);

    const int channels[] = {kChannelLocal, kChannelPrivate, kChannelWorld, kChannelTrade,
                            kChannelTeam,  kChannelGuild,   kChannelNotice, kChannelSystem};
    for (const uint32_t ground : {0xFFFFFFFFu, 0xFF000000u}) {
        SCOPED_TRACE(ground == 0xFFFFFFFFu ? "white ground" : "black ground");
        const testsupport::BmpImage shot = Frame([&] {
            Vexlor::g_Render.FillRect(0, 0, 800, 600, ground);
            chat->Render();
        });
        // Behind the lines, where no line reaches: the lists' right ends.
        for (CList* list : {said, notices}) {
            const uint32_t behind = shot.At(list->GetX2() - 30, list->GetY2() - 8);
            for (int channel : channels)
                EXPECT_GE(Contrast(GetChannelColor(channel), behind), kReadable) << "channel " << channel;
            // Each line's glyphs: the pixel of its row that stands out most.
            for (int row = 0; row < list->GetItems()->GetCount(); ++row) {
                const int top = list->GetY() + row * kRowHeight;
                EXPECT_GE(BestContrast(shot, behind, list->GetX(), top, list->GetX() + 150, top + kRowHeight),
                          kReadable)
                    << list->GetName() << " row " << row;
            }
        }
    }
}

} // namespace

// The mission log's page draws each reward's words in the page's grey on the
// reward's frame: the frame's ground is dark enough for them to read, and a
// reward's words of two lines lie whole inside its frame, clear of its edge.
TEST_F(SampleFormsLook, AQuestsRewardWordsReadOnTheirFrames)
{
    CForm* log = CFormMgr::I().FindInTemplete("frmMission", 1);
    ASSERT_NE(log, nullptr);
    auto* page = dynamic_cast<CMemoEx*>(log->Find("memMiss"));
    ASSERT_NE(page, nullptr);
    stNetMisPage mission{};
    std::strcpy(mission.szName, "A Sea Song");
    std::strcpy(mission.szDesp, "Listen to the old sailor's song.");
    mission.byPrizeSelType = stNetMisPage::kPrizeAll;
    mission.byPrizeNum = 2;
    mission.MisPrize[0] = {stNetMisPrize::kMoney, 200, 0};
    mission.MisPrize[1] = {stNetMisPrize::kFame, 1, 0};
    page->Init();
    page->SetMisPage(mission);
    page->SetIsShow(true);
    const testsupport::BmpImage shot = Frame([&] { log->Render(); });

    std::vector<Vexlor::VLDrawCall> frames;
    for (const auto& call : CallsOf(Vexlor::VLDrawKind::Sprite))
        if (call.text.find("QQ2.tga") != std::string::npos)
            frames.push_back(call);
    ASSERT_EQ(frames.size(), 2u);
    constexpr uint32_t kRewardWords = 0xFF808080;
    constexpr int kFrameEdge = 2;
    int words = 0;
    std::string reputation;
    for (const auto& text : CallsOf(Vexlor::VLDrawKind::Text)) {
        if (text.colour != kRewardWords)
            continue;
        SCOPED_TRACE(text.text);
        int inside = 0;
        for (const auto& frame : frames) {
            if (text.y1 < frame.y1 + kFrameEdge || text.y2 > frame.y2 - kFrameEdge)
                continue;
            // Inside the frame's rim, right of the words.
            const uint32_t ground = shot.At(frame.x2 - 4, frame.y2 - 4);
            EXPECT_GE(Contrast(kRewardWords, ground), kReadable);
            EXPECT_GE(BestContrast(shot, ground, text.x1, text.y1, text.x2, text.y2), kReadable);
            ++inside;
        }
        EXPECT_EQ(inside, 1) << "the words lie on the edge of their frame or past it";
        words += inside;
        if (text.y1 >= frames[1].y1)
            reputation += text.text;
    }
    EXPECT_GE(words, 3) << "the gold's words and both lines of the reputation's";
    EXPECT_NE(reputation.find("Reputation"), std::string::npos) << reputation;
    EXPECT_NE(reputation.find("points"), std::string::npos) << reputation;
}

// A tree that holds more rows than fit shows its scroll bar at its right
// edge, standing out from the paper it lies on: the friends window's tree
// and the mission log's.
TEST_F(SampleFormsLook, ATreeTooLongForItsPlaceShowsItsScrollBar)
{
    for (const char* formName : {"frmQQ", "frmMission"}) {
        SCOPED_TRACE(formName);
        CForm* form = CFormMgr::I().FindInTemplete(formName, 1);
        ASSERT_NE(form, nullptr);
        CTreeView* tree = nullptr;
        for (CCompent* control : form->GetAllCompents())
            if (auto* found = dynamic_cast<CTreeView*>(control))
                tree = found;
        ASSERT_NE(tree, nullptr);
        auto* group = new CTreeNode(tree, new CItem("My friends", 0xFF000000));
        tree->GetRootNode()->AddNode(group);
        group->SetIsExpand(true);
        for (int i = 0; i < 30; ++i)
            group->AddNode(new CTreeNode(tree, new CItem(("Sailor " + std::to_string(i)).c_str(), 0xFF000000)));
        tree->Refresh();
        form->SetIsShow(true);
        const testsupport::BmpImage shot = Frame([&] { form->Render(); });
        CScroll* bar = tree->GetScroll();
        EXPECT_TRUE(bar->GetIsShow());
        const uint32_t paper = shot.At(tree->GetX() + 2, tree->GetY2() - 2);
        int seen = 0;
        for (int py = tree->GetY(); py < tree->GetY2(); ++py)
            for (int px = tree->GetX2() - bar->GetWidth(); px < tree->GetX2(); ++px)
                seen += Contrast(shot.At(px, py), paper) >= kVisible ? 1 : 0;
        EXPECT_GT(seen, tree->GetHeight() * bar->GetWidth() / 2) << "the bar's track, steps and thumb";
    }
}

// The city map names each city whole, from its first letter to its last,
// and readably on what lies behind the name.
TEST_F(SampleFormsLook, TheCityMapNamesEachCityWholeAndReadably)
{
    CForm* cities = CFormMgr::I().FindInTemplete("frmCity", 5);
    ASSERT_NE(cities, nullptr);
    cities->SetIsShow(true);
    const testsupport::BmpImage shot = Frame([&] { cities->Render(); });
    for (const char* name : {"Silver City", "Thunder Fort", "Sandhaze City"}) {
        SCOPED_TRACE(name);
        const std::vector<Vexlor::VLDrawCall> texts = CallsOf(Vexlor::VLDrawKind::Text);
        const auto drawn = std::find_if(texts.begin(), texts.end(),
                                        [&](const auto& text) { return text.text.find(name) != std::string::npos; });
        ASSERT_NE(drawn, texts.end());
        const uint32_t ink = drawn->colour & 0xFFFFFF;
        int width = 0;
        int height = 0;
        CGuiFont::I().GetSize(name, width, height);
        const int x2 = drawn->x2;
        const int x1 = x2 - width;
        // A pixel of the letters' colour (smoothing dims the small font's
        // strokes) near both ends of the name: neither end is cut away.
        const auto inked = [&](int px, int py) { return Contrast(shot.At(px, py), ink) < 1.6 ? 1 : 0; };
        int first = 0;
        int last = 0;
        for (int py = drawn->y1; py < drawn->y2; ++py)
            for (int dx = 0; dx < 3; ++dx) {
                first += inked(x1 + dx, py);
                last += inked(x2 - 2 - dx, py);
            }
        EXPECT_GT(first, 0) << "the first letter is cut";
        EXPECT_GT(last, 0) << "the last letter is cut";
        const uint32_t ground = MostCommon(shot, x1, drawn->y1, x2, drawn->y2);
        EXPECT_GE(BestContrast(shot, ground, x1, drawn->y1, x2, drawn->y2), kReadable);
    }
}

// The area title across the screen fades together with its band; half way
// through, over the brightest world, its letters still stand out at least
// 4.5:1 from the pixels beside them.
TEST_F(SampleFormsLook, TheAreaTitleReadsWhileItFades)
{
    CForm* main = CFormMgr::I().Find("frmMain800");
    ASSERT_NE(main, nullptr);
    auto* title = dynamic_cast<CTitle*>(main->Find("tlCity"));
    ASSERT_NE(title, nullptr);
    const char* text = "You enter new waters.";
    title->SetCaption(text);
    CGameApp::SetCurTick(CGameApp::GetCurTick() + CTitle::kShowTime / 2);
    const testsupport::BmpImage shot = Frame([&] {
        Vexlor::g_Render.FillRect(0, 0, 800, 600, 0xFFFFFFFF);
        title->Render();
    });
    int width = 0;
    int height = 0;
    ASSERT_TRUE(CGuiFont::I().GetFontSize(0, text, width, height));
    double best = 1.0;
    for (int py = title->GetTextY() - 1; py < title->GetTextY() + height + 1; ++py)
        for (int px = title->GetMiddleX() - 1; px < title->GetMiddleX() + width + 1; ++px)
            best = std::max({best, Contrast(shot.At(px, py), shot.At(px + 1, py)),
                             Contrast(shot.At(px, py), shot.At(px, py + 1))});
    EXPECT_GE(best, kReadable);
}

// Every pop-up menu is wide enough for its longest entry: the entry ends
// before the menu's frame, as far from it as it starts from the left.
TEST_F(SampleFormsLook, MenusAreWideEnoughForTheirLongestEntry)
{
    for (const char* name : {"selfMouseRight", "mainMouseRight", "frndMouseRight", "groupMouseRight",
                             "roadMouseRight", "ChatMouseRight", "styMenu", "ListMouseRight"}) {
        CMenu* menu = CMenu::FindMenu(name);
        ASSERT_NE(menu, nullptr) << name;
        menu->Refresh();
        const int margin = menu->GetItemsLeft() - menu->GetX();
        for (int i = 0; i < menu->GetItemCount(); ++i) {
            const char* text = menu->GetMenuItem(i)->GetString();
            int width = 0;
            int height = 0;
            CGuiFont::I().GetSize(text, width, height);
            EXPECT_LE(menu->GetItemsLeft() + width + margin, menu->GetX2()) << name << ": " << text;
        }
    }
}

// The row that lights up a city frames that city's picture: its pieces lie
// along the picture's edges and cover no other city nor its name, so the
// map shows no pieces standing apart like blank buttons.
TEST_F(SampleFormsLook, TheCityMapLightsAFrameRoundTheCity)
{
    CForm* cities = CFormMgr::I().FindInTemplete("frmCity", 5);
    ASSERT_NE(cities, nullptr);
    constexpr int kSlack = 6;
    for (int k = 1; k <= 3; ++k) {
        CGuiData* picture = cities->Find(("imgCity" + std::to_string(k)).c_str());
        ASSERT_NE(picture, nullptr);
        int x1 = picture->GetX2();
        int y1 = picture->GetY2();
        int x2 = picture->GetX();
        int y2 = picture->GetY();
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE("imgCity" + std::to_string(k) + std::to_string(c));
            CGuiData* piece = cities->Find(("imgCity" + std::to_string(k) + std::to_string(c)).c_str());
            ASSERT_NE(piece, nullptr);
            x1 = std::min(x1, piece->GetX());
            y1 = std::min(y1, piece->GetY());
            x2 = std::max(x2, piece->GetX2());
            y2 = std::max(y2, piece->GetY2());
            const bool alongAnEdge = piece->GetWidth() <= kSlack || piece->GetHeight() <= kSlack;
            EXPECT_TRUE(alongAnEdge) << "a piece is a thin side of the frame";
        }
        SCOPED_TRACE(k);
        EXPECT_LE(x1, picture->GetX());
        EXPECT_LE(y1, picture->GetY());
        EXPECT_GE(x2, picture->GetX2());
        EXPECT_GE(y2, picture->GetY2());
        EXPECT_GE(x1, picture->GetX() - kSlack);
        EXPECT_GE(y1, picture->GetY() - kSlack);
        EXPECT_LE(x2, picture->GetX2() + kSlack);
        EXPECT_LE(y2, picture->GetY2() + kSlack);
        CGuiData* name = cities->Find(("labCity" + std::to_string(k)).c_str());
        ASSERT_NE(name, nullptr);
        EXPECT_GE(name->GetY(), y2) << "the frame stays above the name";
    }
}

// The talk window's page, the mission offer's page and the mission log lie
// on the sample's paper: every text of them, the black words and the
// coloured ones (mission names, hovered or not, highlighted words, the
// objectives' names and counts, the log's dots), stands out from the paper
// at least 4.5:1.
TEST_F(SampleFormsLook, ThePagesTextsReadOnTheirPaper)
{
    CForm* talk = CFormMgr::I().FindInTemplete("frmNPCchat", 1);
    CForm* log = CFormMgr::I().FindInTemplete("frmMission", 1);
    ASSERT_TRUE(talk && log);
    auto* memo = dynamic_cast<CMemo*>(talk->Find("memCtrl"));
    auto* tree = dynamic_cast<CTreeView*>(log->Find("trvMission"));
    auto* page = dynamic_cast<CMemoEx*>(log->Find("memMiss"));
    ASSERT_TRUE(memo && tree && page);

    memo->Init();
    memo->Clear();
    memo->SetCaption("Welcome to the harbour, sailor._What brings you here?");
    memo->SetIsMisRow(true);
    memo->SetMisRowNum(2);
    memo->AddMisRowContent(0, "Harbour Letter");
    memo->AddMisRowContent(1, "The Lighthouse");
    memo->SetIsItemRow(true);
    memo->SetItemRowNum(1);
    memo->AddItemRowContent(0, "Open my storage", "");
    memo->ProcessCaption();
    int x = 0;
    int y = 0;
    ASSERT_TRUE(memo->GetRowCentre(4, x, y));
    memo->MouseRun(x, y, kMove);
    ASSERT_EQ(memo->GetSelectMis(), 1) << "the second mission hovered";

    auto* group = new CTreeNode(tree, new CItem("Main missions", 0xFF000000));
    tree->GetRootNode()->AddNode(group);
    auto* mission = new CColorItem;
    mission->SetString("<pHarbour Letter><r....>In progress");
    group->AddNode(new CTreeNode(tree, mission));
    tree->Refresh();

    stNetMisPage offer{};
    std::strcpy(offer.szName, "Wolf Hunt");
    std::strcpy(offer.szDesp, "Carry the <rsealed letter> and <p3 apples> to the <ylighthouse>.");
    offer.byNeedNum = 2;
    offer.MisNeed[0].byType = stNetMisNeed::kKill;
    offer.MisNeed[0].stData = {31, 5, 2};
    offer.MisNeed[1].byType = stNetMisNeed::kItem;
    offer.MisNeed[1].stData = {1, 3, 0};
    page->Init();
    page->SetMisPage(offer);
    page->SetIsShow(true);

    for (CForm* form : {talk, log}) {
        SCOPED_TRACE(form->GetName());
        const testsupport::BmpImage shot = Frame([&] { form->Render(); });
        int texts = 0;
        for (CCompent* control : std::initializer_list<CCompent*>{memo, tree, page}) {
            if (control->GetForm() != form)
                continue;
            CGuiData* paper = form->Find((control->GetName() + std::string("Paper")).c_str());
            ASSERT_NE(paper, nullptr) << control->GetName();
            const uint32_t ground = shot.At(paper->GetX() + 2, paper->GetY() + 1);
            for (const auto& text : CallsOf(Vexlor::VLDrawKind::Text)) {
                if (text.text.find_first_not_of(' ') == std::string::npos || text.x1 < control->GetX() ||
                    text.x1 >= control->GetX2() || text.y1 < control->GetY() || text.y1 >= control->GetY2())
                    continue;
                SCOPED_TRACE(text.text);
                EXPECT_GE(BestContrast(shot, ground, text.x1, text.y1, text.x2, text.y2), kReadable);
                ++texts;
            }
        }
        EXPECT_GE(texts, 5) << "the page's texts drawn";
    }
}

// The ship list of the bottom bar's "Ship" (and of a shipyard's row) draws
// its heading and its ship names in the talk page's colours: each of them
// stands out from the ground right beside it at least 4.5:1.
TEST_F(SampleFormsLook, TheShipListsHeadingAndNamesReadOnTheirGround)
{
    CForm* form = CFormMgr::I().FindInTemplete("frmNPCShip", 1);
    ASSERT_NE(form, nullptr);
    auto* memo = dynamic_cast<CMemo*>(form->Find("memCtrl"));
    ASSERT_NE(memo, nullptr);
    memo->Reset();
    memo->Clear();
    memo->SetCaption("Please choose a ship:");
    memo->SetIsItemRow(true);
    memo->SetItemRowNum(2);
    memo->AddItemRowContent(0, "Sloop", "");
    memo->AddItemRowContent(1, "Brig", "");
    memo->ProcessCaption();
    form->Refresh();
    form->SetIsShow(true);
    const testsupport::BmpImage shot = Frame([&] { form->Render(); });
    form->SetIsShow(false);

    int texts = 0;
    for (const auto& text : CallsOf(Vexlor::VLDrawKind::Text)) {
        if (text.text.empty())
            continue;
        SCOPED_TRACE(text.text);
        const uint32_t ground = shot.At(text.x1 - 2, text.y1);
        EXPECT_GE(BestContrast(shot, ground, text.x1, text.y1, text.x2, text.y2), kReadable);
        ++texts;
    }
    EXPECT_GE(texts, 3) << "the heading and both ships";
}

namespace {

// The pixels of the rectangle that differ between two shots.
int PixelsApart(const testsupport::BmpImage& a, const testsupport::BmpImage& b, int x1, int y1, int x2, int y2)
{
    int apart = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            apart += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return apart;
}

// Two grounds of the world far apart in colour and brightness.
constexpr uint32_t kBrightGround = 0xFFF0F080;
constexpr uint32_t kDarkGround = 0xFF1040A0;

} // namespace

// A hint, the notice strip and the chat box's pop-ups over the chat lines
// (the partner list and the face, expression and action grids its buttons
// open) stand on solid grounds: drawn over a bright and over a dark world,
// no pixel of their grounds differs. The grids' pictures step on their own
// timer, so only their lower strip with the page number is compared.
TEST_F(SampleFormsLook, HintsNoticesAndTheChatBoxsPopUpsHideWhatLiesBehindThem)
{
    CHintBox& hint = GetHintBox();
    hint.Clear();
    hint.SetIsCenter(false);
    hint.AddLine("Short Sword", 0xFFFFFFFF);
    hint.AddLine("Max Attack Bonus 4", 0xFFC0C0C0);
    hint.ReadyForHint(200, 200);
    g_pGameApp->ShowNotice("The harbour closes at dusk", 0xFFF01000);
    const CHintBox& notice = g_pGameApp->GetNoticeBox();

    CForm* chat = CFormMgr::I().FindInTemplete("frmMain800", 1);
    ASSERT_NE(chat, nullptr);
    struct PopUp {
        const char* button;
        const char* control;
    };
    const PopUp kPopUps[] = {
        {"btnCard", "lstCard"}, {"btnChatFace", "grdFace"}, {"btnBrow", "grdHeart"}, {"btnAction", "grdAction"}};
    for (const PopUp& popUp : kPopUps) {
        SCOPED_TRACE(popUp.control);
        auto* button = dynamic_cast<CTextButton*>(chat->Find(popUp.button));
        CCompent* shown = dynamic_cast<CCompent*>(chat->Find(popUp.control));
        ASSERT_TRUE(button && shown);
        button->DoClick();
        ASSERT_TRUE(shown->GetIsShow());
        const auto draw = [&](uint32_t ground) {
            return Frame([&] {
                Vexlor::g_Render.FillRect(0, 0, 800, 600, ground);
                chat->Render();
            });
        };
        const testsupport::BmpImage bright = draw(kBrightGround);
        const testsupport::BmpImage dark = draw(kDarkGround);
        const int top = dynamic_cast<CGrid*>(shown) ? shown->GetY2() - CGrid::kPageButtonSize - 2 * CGrid::kDefaultMargin
                                                    : shown->GetY();
        EXPECT_EQ(PixelsApart(bright, dark, shown->GetX(), top, shown->GetX2(), shown->GetY2()), 0);
        button->DoClick();
        ASSERT_FALSE(shown->GetIsShow());
    }

    const auto drawHint = [&](uint32_t ground) {
        return Frame([&] {
            Vexlor::g_Render.FillRect(0, 0, 800, 600, ground);
            hint.Render();
        });
    };
    const testsupport::BmpImage bright = drawHint(kBrightGround);
    const testsupport::BmpImage dark = drawHint(kDarkGround);
    const CHintBox* const boxes[] = {&hint, &notice};
    for (const CHintBox* box : boxes) {
        SCOPED_TRACE(box == &hint ? "the item's hint" : "the notice strip");
        // Inside the box's inner outline.
        const int left = box->GetX() - 4;
        const int top = box->GetY() - 2;
        const int right = box->GetX() + box->GetWidth() + 10;
        const int bottom = box->GetY() + box->GetTotalHeight() + 6;
        ASSERT_LT(left, right);
        EXPECT_EQ(PixelsApart(bright, dark, left, top, right, bottom), 0);
    }
    hint.Clear();
}

// A window's chosen page shows by its tab: the chosen tab's ground stands
// out from the others' as a graphic must, in every window with pages.
TEST_F(SampleFormsLook, TheChosenTabStandsOutFromTheOthers)
{
    int checked = 0;
    for (CForm* form : Forms())
        for (CCompent* control : form->GetAllCompents()) {
            auto* page = dynamic_cast<CPage*>(control);
            if (!page || page->GetPageCount() < 2)
                continue;
            SCOPED_TRACE(form->GetName() + "/" + page->GetName());
            page->SetIndex(1);
            page->SetIndex(0);
            const testsupport::BmpImage shot = Frame([&] { form->Render(); });
            const auto ground = [&](int index) {
                CImage* tab = page->GetPage(index)->GetTitle();
                return shot.At(tab->GetX() + 3, tab->GetY() + 3);
            };
            EXPECT_GE(Contrast(ground(0), ground(1)), kVisible);
            ++checked;
        }
    EXPECT_GE(checked, 2) << "the guild's and the shop's pages";
}
