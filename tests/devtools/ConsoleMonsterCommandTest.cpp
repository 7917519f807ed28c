/*
 * Runs the console's monster words (load, save, clear, jump and seek) against a live scene and
 * checks both the reply and what became of the characters. Tests put characters in with Spawn or
 * through a script file under monster/, send a line with Command, then read the scene back through
 * Others and OfType or the written file through SortedLines. Replies are compared with numbered
 * Text entries, and an empty reply also counts as a result. The words act only in editor mode with
 * a scene entered, so SetUp switches the mode on after the base fixture is ready.
 */
#include "ConsoleFixture.h"
#include "support/SceneRoad.h"

#include "base/MessageFormat.h"
#include "devtools/ConsoleMonsterCommand.h"
#include "scene/CGameScene.h"
#include "support/ScopedWorkDir.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kWolf = 103;
constexpr int kKeeper = 201;

// Spawn scripts in the test's folder, in editor mode over the console's scene.
class MonsterScriptTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        g_Config.m_bEditor = 1;
    }

    // The valid characters of the scene other than the main character.
    static std::vector<CCharacter*> Others()
    {
        // The main character is looked up again for each slot, so the result follows a seek: the
        // character sought drops out of the next list. Empty slots and invalid characters are
        // passed over.
        std::vector<CCharacter*> found;
        const CGameScene* scene = CGameApp::GetCurScene();
        for (int i = 0; i < scene->GetChaCnt(); ++i)
            if (CCharacter* cha = scene->GetCha(i); cha && cha->IsValid() && cha != CGameScene::GetMainCha())
                found.push_back(cha);
        return found;
    }
    // Returns the first match in slot order, or null. With two wolves in the scene either may come
    // back, so checks on a wolf must hold for both.
    static const CCharacter* OfType(int type)
    {
        for (const CCharacter* cha : Others())
            if (cha->GetTypeID() == type)
                return cha;
        return nullptr;
    }
    // A spawn script's lines (each still with its CR) in sorted order: the
    // characters come in slot order, which the pool chooses.
    static std::vector<std::string> SortedLines(const std::string& file)
    {
        std::vector<std::string> lines = testsupport::Lines(testsupport::ReadFile(file));
        // The order is that of the text, not of the numbers: "CreateCha(103, 1000" comes before
        // "CreateCha(103, 300" because '1' sorts before '3'.
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // Others builds its whole list before the first SetValid, so hiding characters does not
    // disturb the loop. Unlike the console's clear, this spares the main character.
    static void ClearOthers()
    {
        for (CCharacter* cha : Others())
            cha->SetValid(false);
    }
    static CCharacter* Spawn(int type, int x, int y, int yaw)
    {
        CCharacter* cha = CGameApp::GetCurScene()->AddCharacter(type);
        // ASSERT_NE needs a function that returns void, so a failed add is reported here and null
        // goes back to the caller.
        EXPECT_NE(cha, nullptr) << type;
        if (cha) {
            cha->SetPos(x, y);
            cha->SetYaw(yaw);
        }
        return cha;
    }
    static void WriteScript(const std::string& name, const std::string& text)
    {
        fs::create_directories("monster");
        WriteText("monster/" + name + ".lua", text);
    }
};

TEST_F(MonsterScriptTest, SaveWritesTheNonPlayerCharactersAndLoadBringsThemBack)
{
    // A yaw outside one turn is saved brought into it: 450 becomes 90, and the keeper's -90 below
    // becomes 270.
    Spawn(kWolf, 1000, 2000, 450);
    CCharacter* keeper = Spawn(kKeeper, 1200, 900, -90);
    keeper->SetMarkPos(1500, 1600);
    keeper->SetSpawnValue(33);
    Spawn(2, 700, 700, 0);
    CCharacter* markedY = Spawn(kWolf, 300, 400, 10);
    // A mark whose x is 0 does not make a patrol line, even with y at 800: this wolf is saved as a
    // plain CreateCha.
    markedY->SetMarkPos(0, 800);

    EXPECT_EQ(Command("save camp"), Text(115));
    EXPECT_EQ(SortedLines("monster/camp.lua"), (std::vector<std::string>{
                                                   "CreateCha(103, 1000, 2000, 90, 60)\r",
                                                   "CreateCha(103, 300, 400, 10, 60)\r",
                                                   "CreatePatrolCha(201, 1200, 900, 270, 33, 1500, 1600)\r",
                                               }))
        << "the main character and the playable type 2 are left out";
    // A number after the name replaces the spawn value in each line, so the keeper's own 33 is
    // written as 75 as well.
    EXPECT_EQ(Command("save camp75 75"), Text(115));
    EXPECT_EQ(SortedLines("monster/camp75.lua"), (std::vector<std::string>{
                                                     "CreateCha(103, 1000, 2000, 90, 75)\r",
                                                     "CreateCha(103, 300, 400, 10, 75)\r",
                                                     "CreatePatrolCha(201, 1200, 900, 270, 75, 1500, 1600)\r",
                                                 }));

    // The saved characters have to go first, or the count of three could not show that the script
    // brought them. The type 2 character goes too and does not return, since it was not saved.
    ClearOthers();
    EXPECT_EQ(Command("load camp"), Text(114));
    ASSERT_EQ(Others().size(), 3u);
    const CCharacter* loaded = OfType(kKeeper);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCurX(), 1200);
    EXPECT_EQ(loaded->GetYaw(), 270);
    EXPECT_EQ(loaded->GetSpawnValue(), 33);
    EXPECT_EQ(loaded->GetMarkX(), 1500);
    EXPECT_EQ(loaded->GetMarkY(), 1600);
    EXPECT_EQ(OfType(kWolf)->GetMarkX(), 0);
}

TEST_F(MonsterScriptTest, TheReaderTakesAnyWordBeforeTheBracketAndStopsAtAnEmptyLine)
{
    // The numbers decide, not the word: "Foo" with five of them spawns a wolf. The two trailing 9s
    // are ignored, and a line holding only CR and LF counts as empty.
    WriteScript("read", "Foo(103, 1000, 2000, 90, 61)\r\n"
                        "CreatePatrolCha(201,\t500, 600, 45, 60, 700, 800, 9, 9)\r\n"
                        "\r\n"
                        "CreateCha(103, 1, 1, 0, 60)\r\n");
    EXPECT_EQ(Command("load read"), Text(114));
    ASSERT_EQ(Others().size(), 2u) << "lines after the empty line are not read";
    const CCharacter* wolf = OfType(kWolf);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(wolf->GetCurX(), 1000);
    EXPECT_EQ(wolf->GetCurY(), 2000);
    EXPECT_EQ(wolf->GetYaw(), 90);
    EXPECT_EQ(wolf->GetSpawnValue(), 61);
    const CCharacter* keeper = OfType(kKeeper);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetCurY(), 600) << "a tab separates too";
    EXPECT_EQ(keeper->GetMarkY(), 800);
}

TEST_F(MonsterScriptTest, ALineIsCutAfter254CharactersAndBrokenLinesAreSkipped)
{
    const std::string line = "CreateCha(103, 1000, 2000, 90, 60)";
    // The call is 34 characters long, so 220 spaces fill it up to 254. The second call on the same
    // line falls beyond the cut, and the third stands on a line of its own; neither may spawn.
    const std::string padded = line + std::string(254 - line.size(), ' ');
    WriteScript("long", padded + "CreateCha(103, 1, 1, 0, 60)\nCreateCha(103, 1, 1, 0, 60)\n");
    Command("load long");
    EXPECT_EQ(Others().size(), 1u) << "reading ends after the cut line";

    ClearOthers();
    // Each line fails differently: no bracket, three numbers instead of five, then a well-formed
    // call with an unknown type. Only the last spawns, which shows that a bad line does not end
    // the reading as an empty one does.
    WriteScript("broken", "no bracket 1 2 3 4 5\nCreateCha(103, 1, 2)\nCreateCha(9999, 1, 2, 3, 4)\n"
                          "CreateCha(201, 5, 6, 7, 8)\n");
    EXPECT_EQ(Command("load broken"), Text(114));
    ASSERT_EQ(Others().size(), 1u);
    EXPECT_EQ(Others()[0]->GetTypeID(), kKeeper);
    EXPECT_NE(ReadLogText("error").find("monster/broken.lua line 2"), std::string::npos);
    EXPECT_NE(ReadLogText(Text(112)).find(FormatMessageText(Text(113), 9999)), std::string::npos);
}

TEST_F(MonsterScriptTest, NamesMustBePlainAndAMissingFileOrFolderIsReported)
{
    for (const char* line : {"load", "save", "seek", "load ../x", "save a/b", "save a\\b", "load .."})
        EXPECT_EQ(Command(line), Text(110)) << line;
    // Joined to the monster folder, "../x" would name x.lua right here.
    EXPECT_FALSE(fs::exists("x.lua"));
    EXPECT_EQ(Command("load nothing"), Text(111));
    // A plain file of that name keeps the folder from being made, so save has nowhere to write.
    // This works only while no earlier step of the test has created the folder.
    WriteText("monster", "a file where the folder belongs");
    EXPECT_EQ(Command("save camp"), Text(111));
    EXPECT_EQ(Command("jump"), Text(116));
}

TEST_F(MonsterScriptTest, OutsideEditorModeOrWithoutASceneEveryWordRepliesEmpty)
{
    // The script exists, so an empty reply cannot come from a missing file. A bare "load" is empty
    // here too, though in editor mode it gets Text(110): the mode is checked before the name.
    WriteScript("camp", "CreateCha(103, 1, 1, 0, 60)\n");
    g_Config.m_bEditor = 0;
    for (const char* line : {"load camp", "save camp", "clear", "jump", "load"})
        EXPECT_EQ(Command(line), "") << line;
    EXPECT_TRUE(Others().empty());
    EXPECT_TRUE(m_pHero->IsValid());
    g_Config.m_bEditor = 1;
    // The same script loads once the mode is back, so the empty reply after LeaveScene is due to
    // the missing scene alone.
    EXPECT_STREQ(ConsoleMonsterCommand("load", "camp", ""), Text(114));
    apptest::LeaveScene();
    EXPECT_STREQ(ConsoleMonsterCommand("load", "camp", ""), "");
}

TEST_F(MonsterScriptTest, SeekFindsByTypeOrNameAndClearHidesEveryCharacter)
{
    Spawn(kWolf, 100, 100, 0);
    CCharacter* keeper = Spawn(kKeeper, 200, 200, 0);
    Spawn(kWolf, 300, 300, 0);
    // Seek replies empty whether it finds something or not, so the main character is the only sign
    // of success.
    EXPECT_EQ(Command("seek 201"), "");
    EXPECT_EQ(CGameScene::GetMainCha(), keeper);
    Command("seek 1");
    EXPECT_EQ(CGameScene::GetMainCha(), keeper) << "playable types are never sought";
    EXPECT_EQ(Command("seek Forest Wolf"), "") << "the name is word 1 only";
    EXPECT_EQ(CGameScene::GetMainCha(), keeper);
    // Only the first word after seek is compared, so the record needs a name of one word to be
    // found.
    std::snprintf(GetChaRecordInfo(kWolf)->szName, sizeof(CChaRecord::szName), "Wolf");
    Command("seek Wolf");
    EXPECT_EQ(CGameScene::GetMainCha()->GetTypeID(), kWolf);
    // Moving to the keeper first makes the next seek visible; the main character is already a wolf
    // at this point.
    Command("seek 201");
    Command("seek 103");
    EXPECT_EQ(CGameScene::GetMainCha()->GetTypeID(), kWolf);

    EXPECT_EQ(Command("clear"), Text(116));
    EXPECT_EQ(ValidChaCount(), 0) << "the main character too";
}

} // namespace
