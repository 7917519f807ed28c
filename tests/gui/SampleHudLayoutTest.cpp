// Where the sample GUI scripts lay out the world's HUD: the status panel,
// the ship's and the pet's panels, the team frames, the minimap, the chat
// box with the bottom bar, the fast bar and the window buttons lie apart,
// and a waiting private chat's reminder and bar, at the first place the chat
// gives them, lie clear of all of them, on the screen of each size the
// options offer.
#include "GuiFixture.h"

#include "gui/core/CFormMgr.h"
#include "tulua/TuLua.h"

#include <string>
#include <utility>
#include <vector>

using namespace GUI;

namespace {

// A waiting chat's reminder, slid in, and its bar stand first at the top
// edge, this far from the left.
constexpr int kChatsLeft = 100;

struct Place {
    std::string name;
    int left;
    int top;
    int right;
    int bottom;
};

bool Apart(const Place& a, const Place& b)
{
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

Place FormPlace(const char* name)
{
    CForm* form = CFormMgr::I().Find(name);
    if (!form) {
        ADD_FAILURE() << "no form " << name;
        return {name, 0, 0, 0, 0};
    }
    return {name, form->GetX(), form->GetY(), form->GetX2(), form->GetY2()};
}

// A waiting chat's form at the chat's first place, as large as its template.
Place ChatPlace(const char* name)
{
    const Place form = FormPlace(name);
    return {name, kChatsLeft, 0, kChatsLeft + form.right - form.left, form.bottom - form.top};
}

class SampleHudLayout : public GuiFixture {
protected:
    void SetUp() override
    {
        CopySampleScripts();
        TLU_SetErrorFile("lua_err.txt");
    }

    // The HUD's places: its forms, and the bar's end with "Menu", which lie
    // beyond the chat box's form at the bottom bar's right end.
    static std::vector<Place> HudPlaces()
    {
        std::vector<Place> places;
        for (const char* name : {"frmDetail", "frmShipsail", "frmMainPet", "frmMinimap", "frmMain800", "frmFast",
                                 "frmMainFun", "frmTeamMenber1", "frmTeamMenber2", "frmTeamMenber3",
                                 "frmTeamMenber4"})
            places.push_back(FormPlace(name));
        if (CForm* main = CFormMgr::I().Find("frmMain800"))
            if (CGuiData* end = main->Find("imgMainBarEnd"))
                places.push_back({"frmMain800's bar end", end->GetX(), end->GetY(), end->GetX2(), end->GetY2()});
        return places;
    }
};

TEST_F(SampleHudLayout, TheHudLiesApartAndAWaitingChatClearOfItOnEveryScreenSize)
{
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        Start(width, height);
        const std::vector<Place> hud = HudPlaces();
        for (const Place& place : hud) {
            SCOPED_TRACE(place.name);
            EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= width && place.bottom <= height)
                << "off the screen at " << place.left << "," << place.top << "-" << place.right << ","
                << place.bottom;
        }
        for (size_t i = 0; i < hud.size(); ++i)
            for (size_t j = i + 1; j < hud.size(); ++j)
                EXPECT_TRUE(Apart(hud[i], hud[j])) << hud[i].name << " over " << hud[j].name;
        for (const char* chat : {"frmRemind", "frmChatMin"}) {
            const Place waiting = ChatPlace(chat);
            for (const Place& place : hud)
                EXPECT_TRUE(Apart(waiting, place)) << chat << " over " << place.name;
        }
    }
}

} // namespace
