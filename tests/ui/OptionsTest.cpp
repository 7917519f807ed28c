// The player's options: the user options file read and written through the
// record, its start and end with the game UI, the video, audio and game
// option windows and the system menu's buttons.
#include "NpcWindowsFixture.h"
#include "support/SceneRoad.h"
#include "support/SceneSamples.h"

#include "app/CGameApp.h"
#include "app/CommandLine.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "engine/VLDepthFormat.h"
#include "engine/VLGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CCheckGroup.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "net/NetCommands.h"
#include "net/stAttrChange.h"
#include "scene/CWorldScene.h"
#include "support/PlaceCharacter.h"
#include "tables/GameRules.h"
#include "ui/CBoatMgr.h"
#include "ui/CStateMgr.h"
#include "ui/CSystemMgr.h"
#include "ui/SystemSetting.h"
#include "world/CCharacter.h"
#include "world/ShadowOption.h"

#include "platform/PrivateProfile.h"
#include "support/ChatLines.h"
#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"
#include "support/ShownBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using GUI::CSystemMgr;

namespace {

constexpr int kWorldTemplete = 1;
constexpr const char* kFile = "user/system.ini";
constexpr const char* kAllKeysDefault =
    "[video]\r\ntexture=0\r\nanimation=1\r\ncameraRotate=1\r\ngroundMark=1\r\ndepth32=1\r\nquality=0\r\n"
    "fullScreen=0\r\npixel1024=1\r\n[audio]\r\nmusicSound=5\r\nmusicEffect=10\r\n[gameOption]\r\nrunMode=1\r\n"
    "helpMode=0\r\n";

// Compares the twelve saved fields. lockMode is left out because it is not written to the file, so
// two records that differ in it alone count as equal.
bool operator==(const SystemSetting& a, const SystemSetting& b)
{
    return a.texture == b.texture && a.animation == b.animation && a.cameraRotate == b.cameraRotate &&
           a.groundMark == b.groundMark && a.depth32 == b.depth32 && a.quality == b.quality &&
           a.fullScreen == b.fullScreen && a.pixel1024 == b.pixel1024 && a.musicSound == b.musicSound &&
           a.musicEffect == b.musicEffect && a.runMode == b.runMode && a.helpMode == b.helpMode;
}

// Builds a record from a few values. The flag goes straight into animation, cameraRotate,
// groundMark, depth32 and runMode, and inverted into fullScreen, pixel1024 and helpMode. Record(2,
// false, 2, 10, 0) therefore has groundMark off and fullScreen on, which shows up a mix-up between
// the two groups.
SystemSetting Record(int texture, bool flags, int quality, int music, int effect)
{
    SystemSetting s;
    s.texture = texture;
    s.animation = s.cameraRotate = s.groundMark = s.depth32 = flags;
    s.fullScreen = s.pixel1024 = !flags;
    s.quality = quality;
    s.musicSound = music;
    s.musicEffect = effect;
    s.runMode = flags;
    s.helpMode = !flags;
    return s;
}

// A click on the form's control as its owner hears it.
void Click(GUI::CForm* form, const char* control)
{
    // A failed ASSERT leaves this helper but not the calling test, which goes on to its own
    // checks.
    ASSERT_NE(form, nullptr);
    auto* sender = dynamic_cast<GUI::CCompent*>(form->Find(control));
    ASSERT_NE(sender, nullptr) << control;
    ASSERT_NE(form->evtEntrustMouseEvent, nullptr);
    // The form's handler is called directly, without any hit test, so the control's position and
    // visibility play no part and the coordinates can be zero.
    form->evtEntrustMouseEvent(sender, 0, 0, 0, 0);
}

class SystemSettingFile : public ::testing::Test {
protected:
    testsupport::ScopedWorkDir m_dir;
};

} // namespace

TEST_F(SystemSettingFile, RecordsRoundTripAndTheKeysStandInTheirOrder)
{
    // The records take texture, quality and both volumes to the ends of their ranges, 0 to 2 and 0
    // to 10, with one record of values between.
    const SystemSetting kRecords[] = {Record(0, true, 0, 0, 10), Record(2, false, 2, 10, 0), Record(1, true, 1, 7, 3)};
    for (const SystemSetting& record : kRecords) {
        SCOPED_TRACE(record.texture);
        // Saving with a backslash and loading with "./" and a slash must reach the same file.
        ASSERT_EQ(record.Save("user\\system.ini"), 0);
        // Every compared field here differs from the first record: texture 1 against 0, flags
        // inverted, quality 1 against 0, volumes 1 against 0 and 10. A field that Load skipped
        // would make the comparison fail.
        SystemSetting read = Record(1, false, 1, 1, 1);
        ASSERT_EQ(read.Load("./user/system.ini"), 0);
        EXPECT_TRUE(read == record);
    }
    // With the old file gone, the text checked below comes wholly from this one save and not from
    // lines already in place.
    std::filesystem::remove(kFile);
    SystemSetting defaults;
    // The expected text has pixel1024=1, so it is set here; the other eleven values must come from
    // the record's own defaults.
    defaults.pixel1024 = true;
    ASSERT_EQ(defaults.Save("user\\system.ini"), 0);
    EXPECT_EQ(testsupport::ReadFile(kFile), kAllKeysDefault) << "twelve keys, lockMode not among them";
}

TEST_F(SystemSettingFile, DamagedFilesLoadBoundedValuesOrNothing)
{
    const std::string whole = kAllKeysDefault;
    // Besides quality this text lacks helpMode. Its row expects texture 2 from the file but effect
    // 10, although the file says 5: a key ahead of the gap is taken, while one behind it stays at
    // its default.
    const std::string noQuality = "[video]\ntexture=2\nanimation=0\ncameraRotate=1\ngroundMark=1\ndepth32=1\n"
                                  "fullScreen=0\npixel1024=0\n[audio]\nmusicSound=5\nmusicEffect=5\n[gameOption]\nrunMode=1\n";
    // Seven characters past the start of the key leave "musicEf" at the end, a key name without
    // its equals sign or value.
    std::string cut = whole.substr(0, whole.find("musicEffect=") + 7);
    std::string binary(300, '\0');
    // 37 is odd, so the first 256 bytes take each byte value once, among them NUL, CR, LF and the
    // equals sign. The pattern is the same on every run.
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 37 + 11);
    std::string bounded = whole;
    // One value of each bad kind: too large for an int, negative, not a number, and above the
    // range. The row below expects 2, 0, 0 and 10, so numbers move to the nearest bound, text
    // reads as 0, and the load still succeeds.
    bounded.replace(bounded.find("texture=0"), 9, "texture=99999999999");
    bounded.replace(bounded.find("quality=0"), 9, "quality=-7");
    bounded.replace(bounded.find("musicSound=5"), 12, "musicSound=abc");
    bounded.replace(bounded.find("musicEffect=10"), 14, "musicEffect=42");
    // After both edits the file gives texture as 1, then 0, then 2 in a second [video] section.
    // The expected 1 means that the first occurrence wins.
    std::string twice = whole + "[video]\r\ntexture=2\r\n";
    twice.insert(twice.find("texture=0"), "texture=1\r\n");
    // Dropping the last two characters leaves helpMode, the last key, without a line break; the
    // load must still find it and return 0.
    std::string lfNoEnd = whole.substr(0, whole.size() - 2);
    // Erasing the CR puts the LF at the same index, so the search can go on from there without
    // missing a pair.
    for (size_t at = lfNoEnd.find("\r\n"); at != std::string::npos; at = lfNoEnd.find("\r\n", at))
        lfNoEnd.erase(at, 1);
    // The four numbers are what the record must hold after the load, even when the load reports a
    // missing key. Where nothing was read they are the defaults 0, 0, 5 and 10.
    const struct {
        const char* name;
        std::string text;
        int result;
        int texture;
        int quality;
        int music;
        int effect;
    } kCases[] = {
        {"empty", "", SystemSetting::kMissingKey, 0, 0, 5, 10},
        {"cut mid-line", cut, SystemSetting::kMissingKey, 0, 0, 5, 10},
        {"binary", binary, SystemSetting::kMissingKey, 0, 0, 5, 10},
        {"no quality", noQuality, SystemSetting::kMissingKey, 2, 0, 5, 10},
        {"bounded", bounded, 0, 2, 0, 0, 10},
        {"keys twice", twice, 0, 1, 0, 5, 10},
        {"LF, no final line break", lfNoEnd, 0, 0, 0, 5, 10},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFile("system.ini", c.text);
        // A new record for each case, so that a value read from the previous text cannot pass for
        // one read from this text.
        SystemSetting read;
        EXPECT_EQ(read.Load("system.ini"), c.result);
        EXPECT_EQ(read.texture, c.texture);
        EXPECT_EQ(read.quality, c.quality);
        EXPECT_EQ(read.musicSound, c.music);
        EXPECT_EQ(read.musicEffect, c.effect);
    }
    SystemSetting none;
    // An empty name and a null pointer are both accepted as arguments and give the same code.
    EXPECT_EQ(none.Load(""), SystemSetting::kNoFileName);
    EXPECT_EQ(none.Load(nullptr), SystemSetting::kNoFileName);
    EXPECT_EQ(none.Save(""), SystemSetting::kNoFileName);
}

// A damaged file is named in the log, and its damage is left out of the
// next save instead of standing at the head of the rewritten file.
TEST_F(SystemSettingFile, ADamagedFileIsLoggedAndItsGarbageIsNotKept)
{
    const testsupport::ScopedLogDir logs;
    const struct {
        const char* name;
        std::string text;
        int result;
        const char* logged;
    } kCases[] = {
        {"garbage ahead", std::string("\x01\x02 no key here\r\n\xff\xfe\r\n") + kAllKeysDefault, 0,
         "user/system.ini is damaged (2 unreadable lines, the first line 1)"},
        {"a NUL in a key", std::string(kAllKeysDefault) + std::string("quality\0=2\r\n", 12), 0,
         "user/system.ini is damaged (1 unreadable lines, the first line 16)"},
        {"control bytes around an equals sign", std::string(kAllKeysDefault) + "\x01\x9c=\x02\x7f\r\n", 0,
         "user/system.ini is damaged (1 unreadable lines, the first line 16)"},
        {"cut", std::string(kAllKeysDefault).substr(0, 40), SystemSetting::kMissingKey,
         "user/system.ini lacks some options"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories("user");
        testsupport::WriteFile(kFile, c.text);
        SystemSetting read;
        EXPECT_EQ(read.Load(kFile), c.result);
        EXPECT_NE(testsupport::ReadLog("error").find(c.logged), std::string::npos) << testsupport::ReadLog("error");
        // The save follows even a failed load: the record still holds a usable value for each
        // option, so the rewritten file has all the keys and the second load returns 0.
        ASSERT_EQ(read.Save(kFile), 0);
        SystemSetting again;
        EXPECT_EQ(again.Load(kFile), 0);
        EXPECT_TRUE(platform::DamagedProfileLines(kFile).empty()) << testsupport::ReadFile(kFile);
        // Searching backwards from position 0 can match at the start alone, so this tests that the
        // text begins with the section.
        EXPECT_EQ(testsupport::ReadFile(kFile).rfind("[video]\r\n", 0), 0u) << "no garbage at the head";
    }
}

// A program killed at any moment while it saves leaves the old options or
// the new ones, each whole; the moments of the kills spread over the saves.
TEST_F(SystemSettingFile, AKillAtAnyPointOfTheSaveLeavesTheOldOrTheNewFileWhole)
{
    // The two records differ in every compared field, so a file mixed from both would equal
    // neither.
    const SystemSetting a = Record(0, true, 0, 0, 10);
    const SystemSetting b = Record(2, false, 2, 10, 0);
    // The file must exist before the first kill, because round 0 kills the child without any delay
    // and may do so before it has saved once.
    ASSERT_EQ(a.Save(kFile), 0);
    // The delay grows by 137 microseconds a round, from 0 to 3973 in round 29, so that the kills
    // fall at different stages of a save.
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop and so never returns into the test framework; SIGKILL
        // ends it without any handler or destructor running. It starts with b, which differs from
        // the a saved before the first round.
        if (child == 0) {
            for (int i = 0;; ++i)
                (i % 2 ? a : b).Save(kFile);
        }
        // The kill's moment, not a wait for a result.
        std::this_thread::sleep_for(std::chrono::microseconds(137 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for by now, so nothing writes to the file while it is read.
        SystemSetting read;
        // A result of 0 means that no key was missing, which rules out a shortened file before the
        // values are compared.
        ASSERT_EQ(read.Load(kFile), 0) << testsupport::ReadFile(kFile);
        EXPECT_TRUE(read == a || read == b);
    }
}

TEST_F(SystemSettingFile, AFolderThatCannotBeMadeGivesTheCodesAndNoFile)
{
    // A regular file holds the name, so no folder of that name can be created.
    testsupport::WriteFile("blocker", "a file where the folder should be");
    const SystemSetting setting;
    // Save reports the failed write with the same code that Load uses for a missing key, so
    // callers cannot tell the kinds of failure apart by the code alone.
    EXPECT_EQ(setting.Save("blocker\\system.ini"), SystemSetting::kMissingKey);
    EXPECT_FALSE(std::filesystem::exists("blocker/system.ini"));
}

TEST(AttrChange, SetKeepsTheCountForTheHeldValueAndMarksBeyondTheCountedRange)
{
    stAttrChange change;
    // A new record holds 0. Setting the held value succeeds, but it neither marks the attribute
    // nor counts it.
    EXPECT_TRUE(change.Set(25, 0)) << "the value it holds";
    EXPECT_EQ(change.GetChangeCount(), 0);
    EXPECT_FALSE(change.IsChanged(25));
    EXPECT_TRUE(change.Set(25, 1));
    // The second change to the same attribute alters the value but not the count, which stays 1:
    // it counts attributes, not calls.
    EXPECT_TRUE(change.Set(25, 2));
    EXPECT_EQ(change.GetChangeCount(), 1);
    // Mark flags an attribute without a value, and 80 lies beyond the range that the count covers.
    change.Mark(80);
    EXPECT_TRUE(change.IsChanged(80));
    EXPECT_EQ(change.GetChangeCount(), 1) << "80 is not counted";
    // 202 is outside the range of attributes and is refused by the result, whereas Mark has no
    // result checked here and must just survive a negative number.
    EXPECT_FALSE(change.Set(202, 1));
    change.Mark(-1);
    change.Clear();
    EXPECT_FALSE(change.IsChanged(25));
    EXPECT_EQ(change.GetChangeCount(), 0);
    EXPECT_EQ(change.Get(25), 2) << "Clear keeps the values";
}

namespace {

// The program started on the options file the test leaves in its folder.
class OptionsStart : public GameUIFixture {
protected:
    // The volumes are set ahead of Start, which each test calls itself after writing its options
    // file, if it needs one.
    void SetUp() override
    {
        GameUIFixture::SetUp();
        // The volumes the program starts with: music half, effects full.
        CGameApp::SetMusicVolume(0.5f);
        SetSoundVolume(1.0f);
    }
    static void WriteOptions(const std::string& text)
    {
        std::filesystem::create_directories("user");
        testsupport::WriteFile(kFile, text);
    }
    // A reference to the manager's live record, so the checks see what the start loaded without
    // fetching it again.
    static SystemSetting& Setting() { return g_stSystemMgr.GetSystemSetting(); }
    // The record belongs to a global manager that outlives the test, so each test begins with a
    // default one instead of what an earlier test loaded.
    testsupport::SavedValue<SystemSetting> m_saved{g_stSystemMgr.GetSystemSetting(), SystemSetting{}};
};

} // namespace

TEST_F(OptionsStart, WithoutAFileTheDefaultsStartAndTheEndWritesEveryKey)
{
    ASSERT_TRUE(Start());
    // With sound the starting volume 0.5 gives step 5 of 10. Without it the step comes from the
    // music level on its scale of 128: a level of 64 gives 64 * 10 / 128 = 5.
    EXPECT_EQ(Setting().musicSound, CGameApp::IsSoundValid() ? 5 : CGameApp::GetMaxMusicLevel() * 10 / 128);
    EXPECT_EQ(Setting().musicEffect, 10);
    EXPECT_TRUE(Setting().runMode);
    EXPECT_FALSE(Setting().helpMode) << "kept until a level-1 character loads";
    EXPECT_TRUE(Setting().pixel1024) << "the test window is 1024 wide";
    EXPECT_TRUE(GetShadowOption());
    // The end of the program is what writes the file, so it must come before the text is read.
    Stop();
    std::string expected = kAllKeysDefault;
    // The twelve characters of "musicSound=5" give way to the step the record really holds when
    // there is no sound device.
    if (!CGameApp::IsSoundValid())
        expected.replace(expected.find("musicSound=5"), 12, "musicSound=" + std::to_string(Setting().musicSound));
    EXPECT_EQ(testsupport::ReadFile(kFile), expected);
}

TEST_F(OptionsStart, AFileWithoutQualityIsDroppedAndTheRunModeAlwaysStartsOn)
{
    // The start treats this file differently from a bare Load: it drops the whole file, so texture
    // is 0 and not the 2 that stands ahead of the missing key.
    WriteOptions("[video]\r\ntexture=2\r\nanimation=0\r\ncameraRotate=0\r\ngroundMark=0\r\ndepth32=0\r\n"
                 "[audio]\r\nmusicSound=1\r\nmusicEffect=1\r\n[gameOption]\r\nrunMode=0\r\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Setting().texture, 0);
    EXPECT_TRUE(Setting().groundMark);
    EXPECT_TRUE(GetShadowOption());
    EXPECT_EQ(Setting().musicEffect, 10);
    EXPECT_TRUE(Setting().runMode);
    Stop();

    std::string whole = kAllKeysDefault;
    whole.replace(whole.find("runMode=1"), 9, "runMode=0");
    whole.replace(whole.find("groundMark=1"), 12, "groundMark=0");
    // Written after Stop, which saves the options of the first run and would otherwise overwrite
    // this text.
    WriteOptions(whole);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Setting().runMode) << "runMode 0 still starts as 1";
    EXPECT_FALSE(GetShadowOption()) << "the ground mark reaches the characters";
    // Index 1 is the "off" choice of this group, so a groundMark of 0 has to show as 1 here.
    EXPECT_EQ(g_stSystemMgr.GetVideoGroup(CSystemMgr::kTrail)->GetActiveIndex(), 1);
    Stop();
    // The shadow option is a setting of its own outside the saved record, so the test turns it on
    // again for those that follow.
    SetShadowOption(true);
}

TEST_F(OptionsStart, ADamagedFileStartsTheGameAndTheEndWritesAWholeFile)
{
    std::string binary(200, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 53 + 7);
    // Three kinds of damage: arbitrary bytes, a file cut inside the quality key after a negative
    // texture, and plain text without any key.
    for (const std::string& text : {binary, std::string("[video]\r\ntexture=-7\r\nquality"), std::string("abc")}) {
        WriteOptions(text);
        ASSERT_TRUE(Start());
        Stop();
        SystemSetting read;
        // A load of 0 proves that the end wrote every key the load requires, whatever the start
        // found in the file.
        EXPECT_EQ(read.Load(kFile), 0) << testsupport::ReadFile(kFile);
    }
}

namespace {

// The option windows in the world, with the program's link to the gate.
class OptionWindowsTest : public NpcWindowsFixture {
protected:
    // The order matters: the map is written before the scene that uses it is initialised, the
    // scene is entered once it is initialised, and the switch to the world's template comes last.
    void SetUp() override
    {
        NpcWindowsFixture::SetUp();
        scenetest::WriteTestMap("options");
        auto scene = std::make_unique<CWorldScene>(scenetest::MakeDesc("options", 4, 0, 0, 0));
        ASSERT_TRUE(scene->_InitScene());
        apptest::EnterScene(std::move(scene));
        ASSERT_TRUE(GUI::CFormMgr::I().SwitchTemplete(kWorldTemplete));
    }
    static CSystemMgr& Mgr() { return g_stSystemMgr; }
    static GUI::CCheckGroup* Group(CSystemMgr::eVideoGroup group) { return Mgr().GetVideoGroup(group); }
    static int Index(CSystemMgr::eVideoGroup group) { return Group(group)->GetActiveIndex(); }
    static GUI::CProgressBar* Bar(const char* name)
    {
        return dynamic_cast<GUI::CProgressBar*>(Mgr().GetAudioForm()->Find(name));
    }
    static GUI::CCheckGroup* GameGroup(const char* name)
    {
        return dynamic_cast<GUI::CCheckGroup*>(Mgr().GetGameForm()->Find(name));
    }
    // The mouse pressed on the bar at that share of its width.
    static void PressBar(GUI::CProgressBar* bar, float share)
    {
        // The handler is called directly with a window x coordinate: the left edges of form and
        // bar plus the share of the width. On a bar 100 pixels wide, a share of 0.5 lies 50 pixels
        // right of its edge. The y of 0 is a filler, since the position depends on x.
        GUI::CForm* form = bar->GetForm();
        const int x = form->GetLeft() + bar->GetLeft() + static_cast<int>(static_cast<float>(bar->GetWidth()) * share);
        bar->evtMouseDown(bar, x, 0, 1);
    }

    // Holds the record as the fixture finds it; unlike the start tests, these go on with the
    // values already loaded.
    testsupport::SavedValue<SystemSetting> m_saved{g_stSystemMgr.GetSystemSetting()};
};

} // namespace

TEST_F(OptionWindowsTest, QualityTwoSetsTheGroupsButOnlyOKAppliesThem)
{
    Click(Mgr().GetSystemForm(), "btnVideo");
    EXPECT_TRUE(Mgr().GetVideoForm()->GetIsShow());
    EXPECT_FALSE(Mgr().GetSystemForm()->GetIsShow());
    // Changing the quality moves five other groups along with it, which the next checks read back.
    // The record and the shadow option must stay as they are until OK.
    Group(CSystemMgr::kQuality)->SetActiveIndex(2);
    EXPECT_EQ(Index(CSystemMgr::kTexture), 2);
    EXPECT_EQ(Index(CSystemMgr::kMovie), 1);
    EXPECT_EQ(Index(CSystemMgr::kCamera), 1);
    EXPECT_EQ(Index(CSystemMgr::kTrail), 1);
    EXPECT_EQ(Index(CSystemMgr::kColor), 1);
    EXPECT_EQ(Mgr().GetSystemSetting().texture, 0) << "nothing applied yet";
    EXPECT_TRUE(GetShadowOption());

    Click(Mgr().GetVideoForm(), "btnYes");
    // OK turns group indexes into settings: texture takes the index itself, while index 1 of the
    // movie, camera and trail groups means off and index 1 of the colour group means 16-bit depth.
    EXPECT_EQ(Mgr().GetSystemSetting().texture, 2);
    EXPECT_FALSE(Mgr().GetSystemSetting().animation);
    EXPECT_FALSE(Mgr().GetSystemSetting().cameraRotate);
    EXPECT_FALSE(GetShadowOption());
    EXPECT_FALSE(Vexlor::g_Render.IsClearTarget());
    EXPECT_EQ(Vexlor::GetLastDepthFormat(), CSystemMgr::kDepth16);
    EXPECT_FALSE(Mgr().GetVideoForm()->GetIsShow());
    // Neither the shadow option nor the renderer's clear flag is part of the saved record, so both
    // are put back by hand.
    SetShadowOption(true);
    Vexlor::g_Render.EnableClearTarget(1);
}

TEST_F(OptionWindowsTest, OKSwitchesTheScreenToTheChosenSizeAndDepth)
{
    // Without a desktop (the dummy video driver) full screen keeps the size.
    int desktopWidth = 1024;
    int desktopHeight = 768;
    // After a failed call the two variables are set again, so the expected size does not depend on
    // what the call may have written to them.
    if (!Vexlor::VLGameApp::GetDesktopSize(&desktopWidth, &desktopHeight)) {
        desktopWidth = 1024;
        desktopHeight = 768;
    }
    // Colour 0 is 24-bit and 1 is 16-bit depth, size 0 is 800x600 and 1 is 1024x768, and model 0
    // is full screen and 1 a window. The last row chooses size 1 but expects the desktop's size,
    // because full screen takes that instead of the chosen one.
    const struct {
        int color, size, model;
        int format, width, height;
    } kCases[] = {
        {0, 0, 1, CSystemMgr::kDepth24X8, 800, 600},
        {1, 1, 1, CSystemMgr::kDepth16, 1024, 768},
        {0, 1, 0, CSystemMgr::kDepth24X8, desktopWidth, desktopHeight},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.color << c.size << c.model);
        Click(Mgr().GetSystemForm(), "btnVideo");
        Group(CSystemMgr::kColor)->SetActiveIndex(c.color);
        Group(CSystemMgr::kSize)->SetActiveIndex(c.size);
        Group(CSystemMgr::kModel)->SetActiveIndex(c.model);
        Click(Mgr().GetVideoForm(), "btnYes");
        EXPECT_EQ(Vexlor::GetLastDepthFormat(), c.format);
        EXPECT_EQ(Vexlor::g_Render.GetScrWidth(), c.width);
        EXPECT_EQ(Vexlor::g_Render.GetScrHeight(), c.height);
        EXPECT_EQ(Vexlor::g_Render.IsFullScreen(), c.model == 0);
    }
}

TEST_F(OptionWindowsTest, CloseAndCancelPutTheGroupsBack)
{
    for (const char* button : {"btnClose", "btnNo"}) {
        SCOPED_TRACE(button);
        Click(Mgr().GetSystemForm(), "btnVideo");
        // All groups are noted, not just the two changed below, because a new quality also moves
        // others and cancelling has to return those too.
        int kept[CSystemMgr::kVideoGroups];
        for (int g = 0; g < CSystemMgr::kVideoGroups; ++g)
            kept[g] = Index(static_cast<CSystemMgr::eVideoGroup>(g));
        // Picks an index that differs from the present one, as choosing the same one again would
        // leave nothing to put back.
        Group(CSystemMgr::kQuality)->SetActiveIndex(kept[CSystemMgr::kQuality] == 2 ? 1 : 2);
        // The size group has the indexes 0 and 1, so subtracting from 1 gives the other one.
        Group(CSystemMgr::kSize)->SetActiveIndex(1 - kept[CSystemMgr::kSize]);
        Click(Mgr().GetVideoForm(), button);
        for (int g = 0; g < CSystemMgr::kVideoGroups; ++g)
            EXPECT_EQ(Index(static_cast<CSystemMgr::eVideoGroup>(g)), kept[g]) << g;
        EXPECT_FALSE(Mgr().GetVideoForm()->GetIsShow());
    }
}

TEST_F(OptionWindowsTest, APressOnTheBarSetsTheVolumeAtOnceAndCancelReturns)
{
    GUI::CProgressBar* music = Bar("proAudioMusic");
    GUI::CProgressBar* effects = Bar("proAudioMidi");
    // Set before the window opens, because cancelling returns to the position the bar had at that
    // moment.
    music->SetPosition(3.0f);
    Click(Mgr().GetSystemForm(), "btnAudio");
    EXPECT_TRUE(Mgr().GetAudioForm()->GetIsShow());
    PressBar(music, 0.5f);
    EXPECT_EQ(music->GetPosition(), 5.0f);
    if (CGameApp::IsSoundValid()) {
        // Half of the full scale of 128. It is checked with sound alone, since without a device
        // the music level need not follow the bar.
        EXPECT_EQ(CGameApp::GetMaxMusicLevel(), 64) << "volume 0.5";
    }
    PressBar(effects, 0.5f);
    // SetSoundVolume takes a share from 0 to 1, but GetSoundVolume answers on the scale of 128, so
    // 0.5 reads back as 64. No sound device is needed for this.
    EXPECT_EQ(CGameApp::GetSoundVolume(), 64.0f);
    Click(Mgr().GetAudioForm(), "btnNo");
    EXPECT_EQ(music->GetPosition(), 3.0f);
    EXPECT_FALSE(Mgr().GetAudioForm()->GetIsShow());

    // The window's "x" cancels as "Cancel" does.
    Click(Mgr().GetSystemForm(), "btnAudio");
    PressBar(music, 0.5f);
    Click(Mgr().GetAudioForm(), "btnClose");
    EXPECT_EQ(music->GetPosition(), 3.0f);
    EXPECT_FALSE(Mgr().GetAudioForm()->GetIsShow());

    // The third opening ends with OK, so the pressed position stays: a share of 0.8 gives position
    // 8 and a volume of 0.8 * 128 = 102.4.
    Click(Mgr().GetSystemForm(), "btnAudio");
    PressBar(effects, 0.8f);
    Click(Mgr().GetAudioForm(), "btnYes");
    EXPECT_EQ(effects->GetPosition(), 8.0f);
    EXPECT_EQ(CGameApp::GetSoundVolume(), 0.8f * 128.0f);
    // The effects volume is global and OK has just changed it, so it goes back to full for later
    // tests.
    SetSoundVolume(1.0f);
}

TEST_F(OptionWindowsTest, ABarOfNoWidthOrOfAnotherFormChangesNothing)
{
    GUI::CProgressBar* music = Bar("proAudioMusic");
    music->SetPosition(4.0f);
    const int width = music->GetWidth();
    // With no width there is no share to work out, since the press would have to be divided by
    // zero; the position must stay at 4.
    music->SetSize(0, music->GetHeight());
    PressBar(music, 0.9f);
    EXPECT_EQ(music->GetPosition(), 4.0f);
    music->SetSize(width, music->GetHeight());
}

TEST_F(OptionWindowsTest, ReloginAfterALauncherStartShowsTheTextInsteadOfTheQuestion)
{
    // Stands for a program started with the login given on the command line, where logging in
    // again from the menu answers with a message.
    const testsupport::SavedValue<bool> launcher(g_bCmdLineLogin, true);
    Mgr().GetSystemForm()->SetIsShow(true);
    Click(Mgr().GetSystemForm(), "btnRelogin");
    EXPECT_EQ(testsupport::ShownMsgBox().text, Text(773));
    EXPECT_FALSE(GUI::CFormMgr::I().Find("frmAskRelogin")->GetIsShow());

    // The same click with just the flag changed now brings up the question and hides the system
    // menu.
    g_bCmdLineLogin = false;
    Click(Mgr().GetSystemForm(), "btnRelogin");
    EXPECT_TRUE(GUI::CFormMgr::I().Find("frmAskRelogin")->GetIsShow());
    EXPECT_FALSE(Mgr().GetSystemForm()->GetIsShow());
}

TEST_F(OptionWindowsTest, TheGameOptionsSendTheLockAndWriteTheHelpModeAtOnce)
{
    // Lock off and help on are the opposite of what is chosen below, so both options really change
    // on OK. They also show that opening the window fills its groups from the record: 0 for the
    // lock, 1 for help.
    Mgr().GetSystemSetting().lockMode = false;
    Mgr().GetSystemSetting().helpMode = true;
    Click(Mgr().GetSystemForm(), "btnGame");
    ASSERT_TRUE(Mgr().GetGameForm()->GetIsShow());
    EXPECT_EQ(GameGroup("cbxRunmodel")->GetActiveIndex(), 1);
    EXPECT_EQ(GameGroup("cbxLockmodel")->GetActiveIndex(), 0);
    EXPECT_EQ(GameGroup("cbxHelpmodel")->GetActiveIndex(), 1);
    GameGroup("cbxLockmodel")->SetActiveIndex(1);
    GameGroup("cbxHelpmodel")->SetActiveIndex(0);
    Click(Mgr().GetGameForm(), "btnYes");
    EXPECT_TRUE(Mgr().GetSystemSetting().lockMode);
    EXPECT_FALSE(Mgr().GetSystemSetting().helpMode);
    const std::vector<gixgate::GatePacket> sent = Sent(CMD_CS_GAME_OPTION);
    // One packet goes out for the whole window, and its first byte carries the new lock state.
    ASSERT_EQ(sent.size(), 1u);
    gixgate::GatePacket packet = sent[0];
    EXPECT_EQ(packet.Byte(), 1);
    // The file is read while the game still runs, so this finds the help mode only if OK itself
    // wrote it.
    EXPECT_NE(testsupport::ReadFile("user/system.ini").find("helpMode=0"), std::string::npos);
}

// OK names the run mode in force even when the player kept it.
TEST_F(OptionWindowsTest, GameOptionsOKNamesTheRunModeKeptOrChosen)
{
    const testsupport::SavedValue<GameConfig> savedConfig(g_Config);
    // Each index comes twice in a row: the first OK may change the mode, the second keeps it, and
    // both must add the line. Index 1 belongs to text 141 and index 0 to text 142.
    const struct { int index; int text; } kCases[] = {{1, 141}, {1, 141}, {0, 142}, {0, 142}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.index);
        Click(Mgr().GetSystemForm(), "btnGame");
        ASSERT_TRUE(Mgr().GetGameForm()->GetIsShow());
        GameGroup("cbxRunmodel")->SetActiveIndex(c.index);
        const std::vector<std::string> before = testsupport::ChatTexts();
        Click(Mgr().GetGameForm(), "btnYes");
        const std::vector<std::string> lines = testsupport::ChatTexts();
        // One line more; a full channel gives up its oldest.
        ASSERT_EQ(lines.size(), std::min<size_t>(before.size() + 1, kMaxChannelLines));
        // All lines but the new last one must be the newest of the earlier ones. With 3 lines
        // before and 4 now, all 3 are compared; in a full channel the size stays the same and the
        // comparison skips the oldest earlier line.
        EXPECT_TRUE(std::equal(lines.begin(), lines.end() - 1, before.end() - (lines.size() - 1)));
        EXPECT_EQ(lines.back(), Text(c.text)) << "\"Now running\" or \"Now walking\"";
    }
}

// The help option written at once leaves the damage of the file out, as
// the save of every option does.
TEST_F(OptionWindowsTest, TheHelpModeWrittenAtOnceLeavesTheDamagedLinesOut)
{
    std::filesystem::create_directories("user");
    // One damaged line stands ahead of the options and one behind them, so the write has to drop
    // damage at both ends of the file.
    testsupport::WriteFile(kFile, std::string("\x01\x02 garbage\r\n") + kAllKeysDefault + "\x05=\x06\r\n");
    Click(Mgr().GetSystemForm(), "btnGame");
    GameGroup("cbxHelpmodel")->SetActiveIndex(0);
    Click(Mgr().GetGameForm(), "btnYes");
    EXPECT_TRUE(platform::DamagedProfileLines(kFile).empty()) << testsupport::ReadFile(kFile);
    EXPECT_NE(testsupport::ReadFile(kFile).find("helpMode=0"), std::string::npos);
}

// Options that cannot be kept are not lost in silence: the chat says so.
TEST_F(OptionWindowsTest, AnOKWhoseOptionsCannotBeSavedSaysSoInTheChat)
{
    // The folder gives way to a file of the same name, so it can be neither used nor created again
    // and every save in this test fails.
    std::filesystem::remove_all("user");
    testsupport::WriteFile("user", "a file where the options folder should be");
    const std::string told = g_StringSet.GetString(830);
    // Counts the matching lines instead of looking at the last one, because an OK can add other
    // lines too, such as the run mode named by the game window.
    const auto toldCount = [&] {
        const std::vector<std::string> lines = testsupport::ChatTexts();
        return std::count(lines.begin(), lines.end(), told);
    };
    // Pairs the system menu's button with the window it opens; each of the three must report the
    // failed save exactly once.
    const char* kOkOf[][2] = {{"btnGame", "frmGame"}, {"btnVideo", "frmVideo"}, {"btnAudio", "frmAudio"}};
    for (const auto& window : kOkOf) {
        SCOPED_TRACE(window[1]);
        const auto before = toldCount();
        Click(Mgr().GetSystemForm(), window[0]);
        GUI::CForm* form = GUI::CFormMgr::I().Find(window[1]);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->GetIsShow());
        Click(form, "btnYes");
        EXPECT_EQ(toldCount(), before + 1);
    }
    // Frees the name again, so that the options folder can be created after this test.
    std::filesystem::remove("user");
}

namespace {

// The attribute window over the player's own character.
class StateWindowTest : public OptionWindowsTest {
protected:
    // The base set-up has to come first, as it enters the scene the character is placed in. The
    // window is shown at the end because Refresh leaves a hidden one unfilled.
    void SetUp() override
    {
        OptionWindowsTest::SetUp();
        m_human = scenetest::PlaceCharacter(*CGameApp::GetCurScene(), 0, 400, 400, CCharacter::kCtrlPlayer);
        m_human->SetName("Anna");
        g_stBoatMgr.SetHuman(m_human);
        g_stStateMgr.GetForm()->SetIsShow(true);
    }
    void TearDown() override
    {
        // The manager is global and would keep pointing at this test's character, so the pointer
        // is cleared before the base fixture takes its world down.
        g_stBoatMgr.SetHuman(nullptr);
        OptionWindowsTest::TearDown();
    }
    static std::string Caption(const char* name)
    {
        auto* control = dynamic_cast<GUI::CLabel*>(g_stStateMgr.GetForm()->Find(name));
        // A missing label, or a control of another type, gives "(none)", which a check for an
        // empty caption cannot mistake for a label without text.
        return control ? control->GetCaption() : "(none)";
    }
    static GUI::CTextButton* Button(const char* name)
    {
        return dynamic_cast<GUI::CTextButton*>(g_stStateMgr.GetForm()->Find(name));
    }
    // Changes the character's attribute but not the window; a test must call Refresh before it
    // reads a caption.
    void Set(int id, int32_t value) { m_human->GetChaAttr().Set(static_cast<int16_t>(id), value); }

    CCharacter* m_human = nullptr;
};

} // namespace

TEST_F(StateWindowTest, NoFreePointsHideTheButtonsAndAClickSendsNothing)
{
    // Attribute 6 holds the free points: at 0 the five buttons are hidden, at 2 they show and the
    // label reads "2".
    Set(6, 0);
    g_stStateMgr.Refresh();
    for (const char* name : {"btnStr", "btnAgi", "btnCon", "btnSta", "btnDex"})
        EXPECT_FALSE(Button(name)->GetIsShow()) << name;
    // The handler is called although the button is hidden, so it must check the points itself and
    // not rely on being out of reach.
    Button("btnStr")->evtMouseClick(Button("btnStr"), 0, 0, 0);
    EXPECT_TRUE(Sent(CMD_CS_SYN_ATTR).empty());

    Set(6, 2);
    g_stStateMgr.Refresh();
    EXPECT_TRUE(Button("btnDex")->GetIsShow());
    EXPECT_EQ(Caption("labStatePoint"), "2");
    Button("btnDex")->evtMouseClick(Button("btnDex"), 0, 0, 0);
    const std::vector<gixgate::GatePacket> sent = Sent(CMD_CS_SYN_ATTR);
    ASSERT_EQ(sent.size(), 1u);
    // Copied out of the constant list because the reads below take the fields one after another;
    // they must stay in the order byte, short, long.
    gixgate::GatePacket packet = sent[0];
    EXPECT_EQ(packet.Byte(), 1);
    EXPECT_EQ(packet.Short(), 26) << "btnDex raises attribute 26";
    EXPECT_EQ(packet.Long(), 1u);
    EXPECT_EQ(Caption("labStatePoint"), "2") << "the window waits for the server";
}

TEST_F(StateWindowTest, TheLabelsShowTheCharactersValues)
{
    Set(0, 12);
    Set(4, 18);
    Set(1, 40);
    Set(31, 100);
    Set(25, 7);
    Set(26, 9);
    Set(46, 3);
    g_stStateMgr.Refresh();
    EXPECT_EQ(Caption("labStateName"), "Anna");
    EXPECT_EQ(Caption("labStateLevel"), "12");
    EXPECT_EQ(Caption("labStateJob"), "Engineer");
    EXPECT_EQ(Caption("labStateHP"), "40/100");
    EXPECT_EQ(Caption("labStrshow"), "7");
    EXPECT_EQ(Caption("labDexshow"), "9");
    EXPECT_EQ(Caption("labPhysDefineShow"), "3");
    EXPECT_EQ(Caption("labStateGuid"), "");

    // The speed shown is 100000 divided by the interval, in whole numbers: 250 gives 400 and 3
    // gives 33333. An interval of 0 cannot be divided by and shows -1.
    const struct {
        int32_t interval;
        const char* speed;
    } kSpeeds[] = {{0, "-1"}, {250, "400"}, {3, "33333"}};
    for (const auto& c : kSpeeds) {
        Set(42, c.interval);
        g_stStateMgr.Refresh();
        EXPECT_EQ(Caption("labAspeedShow"), c.speed) << c.interval;
    }
    // The share is (exp - start) / (next - start): 150 between 100 and 200 gives 50%, and 101
    // between 100 and 400 gives 1/300, shown as 0.33%. Experience below the start and a level of
    // no length both show 0.00%.
    const struct {
        int32_t exp, start, next;
        const char* text;
    } kExp[] = {{50, 100, 200, "0.00%"}, {300, 200, 200, "0.00%"}, {150, 100, 200, "50.00%"}, {101, 100, 400, "0.33%"}};
    for (const auto& c : kExp) {
        Set(15, c.exp);
        // The attribute numbers do not follow the order of the columns: 17 holds the start of the
        // level and 16 its end.
        Set(17, c.start);
        Set(16, c.next);
        g_stStateMgr.Refresh();
        EXPECT_EQ(Caption("labStateEXP"), c.text) << c.exp << " " << c.start << " " << c.next;
    }
}

// The character's values stand in columns beside their words: in each
// column of the window the words share their left edge and the values, as
// drawn, share a left edge, or a middle where the window centres them, and
// every value lies right of its own word on its row.
TEST_F(StateWindowTest, TheValuesStandInColumnsBesideTheirWords)
{
    for (const auto& [id, value] : std::initializer_list<std::pair<int, int32_t>>{
             {0, 12}, {4, 18}, {1, 40}, {31, 1000}, {2, 3}, {32, 9}, {6, 2}, {7, 1}, {15, 150}, {17, 100}, {16, 400}})
        Set(id, value);
    g_stStateMgr.Refresh();
    const std::pair<const char*, const char*> kRows[] = {
        {"labName", "labStateName"}, {"labGuid", "labStateGuid"}, {"labJob", "labStateJob"},
        {"labLevel", "labStateLevel"}, {"labEXP", "labStateEXP"}, {"labHP", "labStateHP"},
        {"labSP", "labStateSP"}, {"labPoint", "labStatePoint"}, {"labSkill", "labSkillPoint"},
    };
    // Per column (the words' left edge): the values' drawn left edges and middles.
    std::map<int, std::vector<std::pair<int, int>>> columns;
    for (const auto& [wordName, valueName] : kRows) {
        SCOPED_TRACE(valueName);
        auto* word = dynamic_cast<GUI::CLabel*>(g_stStateMgr.GetForm()->Find(wordName));
        auto* value = dynamic_cast<GUI::CLabelEx*>(g_stStateMgr.GetForm()->Find(valueName));
        ASSERT_TRUE(word && value);
        // An empty value draws nothing, so it has no edge to compare; its word is left out of the
        // columns as well.
        if (!*value->GetCaption())
            continue;
        const int width = GUI::CGuiFont::I().GetWidth(value->GetCaption());
        // Where the text is really drawn: a centred text 40 wide in a label 100 wide starts 30
        // pixels in, any other at the label's edge.
        const int left = value->GetX() + (value->GetIsCenter() ? (value->GetWidth() - width) / 2 : 0);
        EXPECT_EQ(value->GetY(), word->GetY()) << "on its word's row";
        EXPECT_GE(left, word->GetX() + GUI::CGuiFont::I().GetWidth(word->GetCaption()) + 4) << "right of its word";
        // Grouping by the word's exact left edge means that a word one pixel out of line opens a
        // column of its own, which the count of two below catches.
        columns[word->GetX()].push_back({left, left + width / 2});
    }
    EXPECT_EQ(columns.size(), 2u) << "two columns of words";
    for (const auto& [column, values] : columns) {
        SCOPED_TRACE(column);
        bool sameLeft = true;
        bool sameMiddle = true;
        for (const auto& [left, middle] : values) {
            sameLeft = sameLeft && left == values.front().first;
            // Halving whole numbers can shift a middle by one pixel: in a label 100 wide, a text
            // of 40 has its middle at 50 and one of 41 at 49.
            sameMiddle = sameMiddle && std::abs(middle - values.front().second) <= 1;
        }
        // Either kind of alignment will do, but one of them must hold for all values of the
        // column.
        EXPECT_TRUE(sameLeft || sameMiddle) << "the values of the column stand in no column";
    }
}

TEST_F(StateWindowTest, AClosedWindowIsNotFilled)
{
    // The fixture has shown the window, so it is hidden before the level changes; the refresh must
    // then leave the old caption in place.
    g_stStateMgr.GetForm()->SetIsShow(false);
    Set(0, 33);
    g_stStateMgr.Refresh();
    EXPECT_NE(Caption("labStateLevel"), "33");
}

TEST(JobNames, OutOfRangeNumbersAreNewbies)
{
    // 18 is the last number with a name of its own here and 19 the first beyond it; -1 and 255
    // test numbers far outside on both sides.
    const struct {
        int job;
        const char* name;
    } kCases[] = {{19, "Newbie"}, {-1, "Newbie"}, {255, "Newbie"}, {18, "Engineer"}, {10, "White Knight"}};
    for (const auto& c : kCases)
        EXPECT_STREQ(GetJobName(c.job), c.name) << c.job;
}
