// Where the sample GUI scripts lay out the world's HUD: the status panel,
// the ship's and the pet's panels, the team frames, the minimap, the chat
// box with the bottom bar, the fast bar and the window buttons lie apart,
// and the waiting private chats' reminders and bars, at every place the
// chats give them, lie clear of all of them, on the screen of each size the
// options offer.
#include "GuiFixture.h"

#include "gui/core/CFormMgr.h"
#include "net/ChatHandlers.h"
#include "tulua/TuLua.h"
#include "ui/social/CChatSession.h"
#include "ui/social/ChatSessions.h"

#include <string>
#include <utility>
#include <vector>

using namespace GUI;

namespace {

// As many reminders as the chats have columns, and as many bars as they have
// places.
constexpr uint32_t kReminders = 3;
constexpr uint32_t kBars = 30;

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

Place PlaceOf(const char* name, const CForm& form)
{
    return {name, form.GetX(), form.GetY(), form.GetX2(), form.GetY2()};
}

Place FormPlace(const char* name)
{
    CForm* form = CFormMgr::I().Find(name);
    if (!form) {
        ADD_FAILURE() << "no form " << name;
        return {name, 0, 0, 0, 0};
    }
    return PlaceOf(name, *form);
}

// Another player's line waits in a new chat with him: its reminder slides in.
CChatSession* LineWaits(uint32_t id)
{
    NetPCChatSessionCreate(id, {{id, "Sailor" + std::to_string(id), "", 1}});
    NetPCChatSessionSay(id, id, "ahoy");
    return FindChatSession(id);
}

class SampleHudLayout : public GuiFixture {
protected:
    void SetUp() override
    {
        CopySampleScripts();
        TLU_SetErrorFile("lua_err.txt");
    }
    void TearDown() override
    {
        ClearChatSessions();
        GuiFixture::TearDown();
    }

    // The places a reminder slid in to the top edge takes, one per column,
    // and those of as many bars as the chats have places: each waiting chat
    // turns from its reminder into its bar.
    static std::vector<Place> WaitingChatPlaces()
    {
        std::vector<Place> places;
        std::vector<CChatSession*> waiting;
        for (uint32_t id = 1; id <= kReminders; ++id) {
            CChatSession* chat = LineWaits(id);
            if (!chat || !chat->GetRemindForm()) {
                ADD_FAILURE() << "no reminder";
                return places;
            }
            const CForm& reminder = *chat->GetRemindForm();
            places.push_back({"frmRemind", reminder.GetX(), 0, reminder.GetX2(), reminder.GetHeight()});
            waiting.push_back(chat);
        }
        for (uint32_t id = kReminders + 1; id <= kBars; ++id)
            waiting.push_back(LineWaits(id));
        for (CChatSession* chat : waiting) {
            if (!chat || !chat->GetMinForm() || !chat->SetState(CChatSession::kMinimised)) {
                ADD_FAILURE() << "no bar";
                return places;
            }
            places.push_back(PlaceOf("frmChatMin", *chat->GetMinForm()));
        }
        return places;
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

TEST_F(SampleHudLayout, TheHudLiesApartAndEveryWaitingChatClearOfItOnEveryScreenSize)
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
        const std::vector<Place> chats = WaitingChatPlaces();
        for (size_t i = 0; i < chats.size(); ++i) {
            const Place& chat = chats[i];
            SCOPED_TRACE(testing::Message() << chat.name << " at " << chat.left << "," << chat.top);
            EXPECT_TRUE(chat.left >= 0 && chat.top >= 0 && chat.right <= width && chat.bottom <= height);
            for (const Place& place : hud)
                EXPECT_TRUE(Apart(chat, place)) << "over " << place.name;
            if (chat.name != "frmChatMin")
                continue;
            for (size_t j = i + 1; j < chats.size(); ++j)
                EXPECT_TRUE(Apart(chat, chats[j])) << "over the bar at " << chats[j].left << "," << chats[j].top;
        }
        ClearChatSessions();
    }
}

} // namespace
