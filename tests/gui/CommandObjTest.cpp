// Command objects: the use flow with its ready command and the holders'
// veto, the tooltip frame with the quick slot's F-key label, and what a
// command leaves behind when it is deleted.
#include "GuiFixture.h"
#include "support/CommandSamples.h"
#include "support/SceneRoad.h"

#include "base/StringSet.h"
#include "gui/controls/CFastCommand.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/COneCommand.h"
#include "gui/draw/CHintBox.h"
#include "world/CCharacter.h"

#include <memory>

using namespace GUI;
using cmdtest::MainChaScene;
using cmdtest::Notes;
using cmdtest::TestCommand;

namespace {

// The ready command and the notes are static and would carry over from one test to the next, so
// SetUp resets both and TearDown clears the ready command again.
class CommandObjTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        Notes().clear();
        CCommandObj::ClearReadyCommand();
        m_form = MakeForm("frmCommands", 0, 0, 400, 300);
    }
    void TearDown() override
    {
        CCommandObj::ClearReadyCommand();
        GuiFixture::TearDown();
    }

    CForm* m_form = nullptr;
};

TEST_F(CommandObjTest, TheBaseCommandLogsItsUseAndSucceeds)
{
    // StartCommand needs a current scene with a main character; without one it returns false
    // before doing anything.
    MainChaScene scene;
    CCommandObj command;
    EXPECT_TRUE(command.StartCommand());
    const std::string log = ReadLog("ccommandobj");
    EXPECT_NE(log.find("[MSG]Test CCommandObj\n"), std::string::npos) << log;
    EXPECT_EQ(CCommandObj::GetReadyCommand(), nullptr);
}

TEST_F(CommandObjTest, UseRunsAtOnceWaitsForATargetOrReportsWhyNot)
{
    // The first three columns are the command's answers, the last three the expected outcome. A
    // refused use reports an error whatever the other answers are. An allowed one runs if it can
    // at once, even when ready is set too; otherwise it waits if ready is set, and fails with an
    // error if not.
    const struct {
        bool allow, atOnce, ready;
        bool result, becomesReady, error;
    } kCases[] = {
        {true, true, false, true, false, false},   {true, true, true, true, false, false},
        {true, false, true, true, true, false},    {true, false, false, false, false, true},
        {false, true, true, false, false, true},   {false, false, true, false, false, true},
    };
    MainChaScene scene;
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.allow << c.atOnce << c.ready);
        // Commands from the round before also leave notes when they are destroyed, so the list is
        // emptied before each case.
        Notes().clear();
        // Another command is made to wait first, so that a null ready command afterwards proves it
        // was cleared and not merely never set.
        TestCommand other("other");
        other.atOnce = false;
        other.readyUse = true;
        ASSERT_TRUE(other.StartCommand());
        TestCommand command("cmd");
        command.allowUse = c.allow;
        command.atOnce = c.atOnce;
        command.readyUse = c.ready;
        EXPECT_EQ(command.StartCommand(), c.result);
        EXPECT_EQ(CCommandObj::GetReadyCommand(), c.becomesReady ? &command : nullptr)
            << "every use clears the command that waited before";
        // Only a single note reading "error cmd" counts as a report.
        EXPECT_EQ(Notes().size() == 1 && Notes()[0] == "error cmd", c.error);
    }
}

TEST_F(CommandObjTest, WithoutASceneOrAMainCharacterNothingHappens)
{
    TestCommand waiting("waiting");
    waiting.atOnce = false;
    waiting.readyUse = true;
    // The scene without a main character first: the application's end,
    // which lets the last scene go, comes last.
    for (bool withScene : {true, false}) {
        SCOPED_TRACE(withScene);
        Notes().clear();
        // The temporary is gone at the semicolon, yet the next line still needs its scene and
        // character: passing null to SetCurScene in the destructor does not take them away.
        MainChaScene{};
        ASSERT_TRUE(waiting.StartCommand());
        if (withScene)
            MainChaScene{false};
        else
            apptest::LeaveScene();
        TestCommand command("cmd");
        // A refused use would normally add an error note, so empty notes show that the scene is
        // checked before the command is asked.
        command.allowUse = false;
        EXPECT_FALSE(command.StartCommand());
        // Unlike a real use, this early return leaves the waiting command in place.
        EXPECT_EQ(CCommandObj::GetReadyCommand(), &waiting);
        EXPECT_TRUE(Notes().empty()) << "nothing reported";
    }
    EXPECT_EQ(ReadLog("ccommandobj"), "");
}

// The veto of each kind of holder; a grid's and a single slot's alike.
void Veto(CCommandObj*, bool& use) { use = false; }

TEST_F(CommandObjTest, TheHoldersVetoStopsTheUse)
{
    MainChaScene scene;
    auto* grid = MakeControl<CGoodsGrid>(m_form, "grdBag", 10, 10, 200, 200, false);
    ASSERT_TRUE(grid->SetContent(2, 2));
    auto* slot = MakeControl<COneCommand>(m_form, "cmdEquip", 250, 10, 32, 32, false);
    auto* inGrid = new CCommandObj;
    auto* inSlot = new CCommandObj;
    grid->SetItem(1, inGrid);
    slot->AddCommand(inSlot);
    // Without callbacks both uses succeed, so the later failures can only come from the vetoes.
    for (CCommandObj* command : {inGrid, inSlot})
        EXPECT_TRUE(command->StartCommand());
    grid->evtUseCommand = Veto;
    slot->evtUseCommand = Veto;
    // The log after the two allowed uses is kept; if it is unchanged later, no vetoed use got as
    // far as running.
    const std::string used = ReadLog("ccommandobj");
    for (CCommandObj* command : {inGrid, inSlot})
        EXPECT_FALSE(command->StartCommand());
    EXPECT_EQ(ReadLog("ccommandobj"), used);
}

TEST_F(CommandObjTest, TheFKeyLabelShowsFromTheLinkingQuickSlotOnly)
{
    auto* grid = MakeControl<CGoodsGrid>(m_form, "grdBag", 10, 10, 200, 200, false);
    ASSERT_TRUE(grid->SetContent(2, 2));
    auto* command = new TestCommand("Apple");
    grid->SetItem(0, command);
    auto* fast = MakeControl<CFastCommand>(m_form, "cmdFast", 250, 10, 32, 32, false);
    // Tag 14 appears as F3 in the label.
    fast->nTag = 14;
    fast->SetCommand(command);

    command->ReadyForHint(100, 100, grid);
    CHintBox& box = GetHintBox();
    ASSERT_EQ(box.GetLineCount(), 1) << "shown from the bag the label is left out";
    // The title's height without a label is the base for the check of the 6 extra pixels.
    const int titleHeight = box.GetLine(0).height;

    command->ReadyForHint(100, 100, fast);
    ASSERT_EQ(box.GetLineCount(), 2);
    EXPECT_EQ(box.GetLine(0).text, "Apple");
    EXPECT_EQ(box.GetLine(0).font, 1);
    EXPECT_EQ(box.GetLine(0).height, titleHeight + 6) << "6 pixels more under the title";
    EXPECT_EQ(box.GetLine(1).text, "Shortcut: F3");
    EXPECT_EQ(box.GetLine(1).color, 0xffffffffu);
    EXPECT_EQ(box.GetLine(1).font, 0);

    // A longer label is cut to 15 bytes, never inside a two-byte character.
    const std::string saved = g_StringSet.GetString(CCommandObj::kTextFastKey);
    // Seven two-byte characters make 14 bytes, 16 with "ab". A cut at 15 would split the seventh,
    // so six remain: 2 + 12 = 14 bytes.
    const char* kSeven = "\xd2\xbb\xb6\xfe\xc8\xfd\xcb\xc4\xce\xe5\xc1\xf9\xc6\xdf";
    ASSERT_EQ(g_StringSet.ParseLine("[492]\t\"ab" + std::string(kSeven) + "F%d\""), StringSet::LineKind::kEntry);
    command->ReadyForHint(100, 100, fast);
    EXPECT_EQ(box.GetLine(1).text, "ab" + std::string(kSeven, 12));
    // The string set is global, so the original entry is put back for the tests that follow.
    g_StringSet.ParseLine("[492]\t\"" + saved + "\"");
}

TEST_F(CommandObjTest, ADeletedCommandEmptiesItsQuickSlotsAndStopsWaiting)
{
    MainChaScene scene;
    auto* command = new TestCommand("cmd");
    command->atOnce = false;
    command->readyUse = true;
    CFastCommand* slots[2];
    for (CFastCommand*& slot : slots) {
        slot = MakeControl<CFastCommand>(m_form, "cmdFast", 10, 10, 32, 32, false);
        slot->SetCommand(command);
    }
    // With several slots linking the command, the search returns the first one made.
    EXPECT_EQ(CFastCommand::FindFastCommand(command), slots[0]);
    ASSERT_TRUE(command->StartCommand());
    // The slots only link the command, so its deletion has to clear their pointers as well as the
    // static ready command.
    delete command;
    for (CFastCommand* slot : slots)
        EXPECT_EQ(slot->GetCommand(), nullptr);
    EXPECT_EQ(CCommandObj::GetReadyCommand(), nullptr);

    TestCommand waiting("waiting");
    waiting.atOnce = false;
    waiting.readyUse = true;
    ASSERT_TRUE(waiting.StartCommand());
    // Resetting the character's ready skill also drops a waiting command, though the command
    // itself lives on.
    CCharacter::ResetReadySkill();
    EXPECT_EQ(CCommandObj::GetReadyCommand(), nullptr);
}

} // namespace
