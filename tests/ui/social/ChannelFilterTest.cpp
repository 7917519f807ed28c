/*
 * Works the channel switch form as a player would and checks what its boxes change in the chat
 * box: the rows of the main list, the notice list or the reader's mask. OpenFilter comes before
 * the clicks, since the form opens from a check box of the chat box. Click then flips a box and
 * raises its event, and WorldRows and LastNotice read the outcome from the list and the line
 * store.
 */
#include "support/ChatBoxFixture.h"

#include "base/StringSet.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CList.h"
#include "gui/core/CForm.h"
#include "ui/social/CChannelSwitchForm.h"

#include <algorithm>

using GUI::CCheckBox;

namespace {

class ChannelFilterTest : public ChatBoxFixture {
protected:
    static GUI::CChannelSwitchForm& Filter() { return *GUI::CChannelSwitchForm::GetInstance(); }
    static CCheckBox* Box(const char* name) { return dynamic_cast<CCheckBox*>(Filter().GetForm()->Find(name)); }
    static void Click(CCheckBox* box)
    {
        // The new state is set before the event goes out, so a handler that looks at the box finds
        // the flipped value.
        box->SetIsChecked(!box->GetIsChecked());
        box->evtCheckChange(box);
    }
    static size_t WorldRows()
    {
        const std::vector<std::string> rows = Rows(Coze().GetMainList());
        return std::count_if(rows.begin(), rows.end(), [](const std::string& row) {
            // With start 0, rfind can match only at the very beginning, so a title quoted inside
            // somebody's message does not count.
            return row.rfind(GetChannelTitle(kChannelWorld), 0) == 0;
        });
    }
    static std::string LastNotice()
    {
        for (auto it = g_ChatLines.rbegin(); it != g_ChatLines.rend(); ++it)
            if (it->nChannel == kChannelNotice)
                return it->strText;
        return "";
    }
    static void OpenFilter()
    {
        CCheckBox* chatOn = Coze().GetChatOnCheck();
        chatOn->SetIsChecked(true);
        chatOn->evtCheckChange(chatOn);
    }
};

} // namespace

TEST_F(ChannelFilterTest, TheWorldBoxHidesAndRestoresTheStoredLines)
{
    Coze().OnWorldSay("Bob", "one");
    Coze().OnGuildSay("Ann", "two");
    Coze().OnWorldSay("Bob", "three");
    OpenFilter();
    ASSERT_TRUE(Filter().GetForm()->GetIsShow());
    ASSERT_TRUE(Box("chkWorld")->GetIsChecked());

    Click(Box("chkWorld"));
    EXPECT_EQ(LastNotice(), GetChannelName(kChannelWorld) + Text(501));
    EXPECT_EQ(WorldRows(), 0u);
    // Three said lines and a notice are stored by now; one row means that the notice does not show
    // in this list either.
    EXPECT_EQ(Rows(Coze().GetMainList()).size(), 1u) << "the guild line stays";
    Click(Box("chkWorld"));
    EXPECT_EQ(LastNotice(), GetChannelName(kChannelWorld) + Text(500));
    EXPECT_EQ(WorldRows(), 2u);
}

TEST_F(ChannelFilterTest, TheNoticeBoxShowsTheNoticeListButLeavesTheMask)
{
    OpenFilter();
    const int mask = Coze().GetMainReader().GetMask();
    ASSERT_TRUE(Box("chkSystem")->GetIsChecked()) << "the notice list shows at the start";
    Click(Box("chkSystem"));
    EXPECT_FALSE(Coze().GetNoticeList()->GetIsShow());
    EXPECT_FALSE(Coze().GetNoticeHandle()->GetIsShow());
    EXPECT_EQ(LastNotice(), Text(504));
    Click(Box("chkSystem"));
    EXPECT_TRUE(Coze().GetNoticeList()->GetIsShow());
    EXPECT_EQ(LastNotice(), Text(503));
    EXPECT_EQ(Coze().GetMainReader().GetMask(), mask);
}

TEST_F(ChannelFilterTest, OpeningShowsTheStateAndLosingActivationCloses)
{
    // Switched off without a notice, so the checked box below can only come from the send.
    Coze().GetMainReader().SetChannel(kChannelPrivate, false, false);
    Coze().GetSayEdit()->SetCaption("@Bob hello");
    Coze().SendSay();
    OpenFilter();
    EXPECT_TRUE(Box("chkPersonal")->GetIsChecked()) << "the private send switched the channel on";
    EXPECT_TRUE(Coze().GetChatOnCheck()->GetIsChecked());

    GUI::CForm* form = Filter().GetForm();
    GUI::CForm* chatBox = Coze().GetChatOnCheck()->GetForm();
    chatBox->Show();
    // The form must hold the activation before it can lose it to the chat box.
    form->SetActive();
    chatBox->SetActive();
    EXPECT_FALSE(form->GetIsShow());
    EXPECT_TRUE(chatBox->GetIsShow()) << "the form that takes the activation stays";
    EXPECT_FALSE(Coze().GetChatOnCheck()->GetIsChecked());

    // Losing the activation also cleared the check box, so it can be switched on anew for the
    // second way of closing.
    OpenFilter();
    CCheckBox* chatOn = Coze().GetChatOnCheck();
    chatOn->SetIsChecked(false);
    chatOn->evtCheckChange(chatOn);
    EXPECT_FALSE(form->GetIsShow()) << "the check box closes what it opened";
}
