// The Info window in the whole program, in a real window, against the test
// gate's sample world: "Info" of the window row opens the help pages with
// the first topic's page, a click on another topic shows that topic's
// page, "Close" closes the window, "Info" opens it again and Escape closes
// it. "Lv" on the window row opens the window on the page of the
// character's level, past the topics: the first level's for a character
// just made, the tenth for Marin. Each step leaves a screenshot.
#include "GateTour.h"

#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <string>

using gamerun::PixelsApart;

namespace {

// The ending both tours share: "Info" opens the window again on the page
// shown last, and Escape closes it.
const char kAgainAndEscape[] = R"(click frmMainFun.btnInfoCenter
wait 10
shot again.bmp
key Escape
wait 10
shot escaped.bmp
quit
)";

// After the login road: "Bye" of the welcome page; the help window's topic
// list, whose third row is "The Harbour Keeper", the ninth "Words the gate
// answers".
const char kTour[] = R"(click frmNPCchat.btnNo
wait 10
shot world.bmp
click frmMainFun.btnInfoCenter
wait 10
shot first.bmp
click frmHelpSystem.lstHelpList:2
wait 10
shot keeper.bmp
click frmHelpSystem.lstHelpList:8
wait 10
shot words.bmp
click frmHelpSystem.btnClose
wait 10
shot closed.bmp
)";

// A new character's first steps in the harbour, after the creation road:
// "Bye" of the welcome page, "Info" opens the window on the first topic's
// page and closes it again, then "Lv" opens it on the level's page; "Info"
// closes and opens it again on that page, and Escape closes it.
const char kLevelTour[] = R"(click frmNPCchat.btnNo
wait 10
shot world.bmp
click frmMainFun.btnInfoCenter
wait 10
shot first.bmp
click frmMainFun.btnInfoCenter
wait 10
click frmMainFun.btnLevelUpHelp
wait 10
shot level.bmp
click frmMainFun.btnInfoCenter
wait 10
shot closed.bmp
)";

// The page's four pictures, two by two from (170, 120), 220 x 160 each and
// 10 pixels apart; its ground is the light paper, its text dark ink.
constexpr int kPageLeft = 170;
constexpr int kPageTop = 120;
constexpr int kPageRight = 620;
constexpr int kPageBottom = 450;
constexpr uint32_t kPaper = 0xEEE6D2;
constexpr uint32_t kInk = 0x202848;

// The pixels of the page's place that have that colour.
int PagePixelsOf(const testsupport::BmpImage& shot, uint32_t rgb)
{
    return gamerun::PixelsOf(shot, rgb, kPageLeft, kPageTop, kPageRight, kPageBottom);
}

class InfoPagesTourProgram : public gamerun::GateTourProgram {
protected:
    // Runs the level tour prepared and checks that "Lv" opened a page of
    // its own, which "Info" keeps and Escape closes.
    void PlayTheLevelTour()
    {
        RunTour();
        if (IsSkipped() || HasFatalFailure())
            return;
        const char* const shots[] = {"world.bmp", "first.bmp", "level.bmp", "closed.bmp", "again.bmp", "escaped.bmp"};
        gamerun::GateTourProgram::KeepShots("GIX_INFO_SHOTS", shots);
        const testsupport::BmpImage first("first.bmp");
        const testsupport::BmpImage level("level.bmp");
        const testsupport::BmpImage closed("closed.bmp");
        const testsupport::BmpImage again("again.bmp");
        const testsupport::BmpImage escaped("escaped.bmp");
        for (const testsupport::BmpImage* shot : {&first, &level, &closed, &again, &escaped})
            ASSERT_TRUE(shot->IsLoaded());

        constexpr int kMostOfThePage = 100000;
        constexpr int kSomeText = 2000;
        EXPECT_GT(PagePixelsOf(level, kPaper), kMostOfThePage) << "the level's page shows";
        EXPECT_GT(PagePixelsOf(level, kInk), kSomeText) << "the level's page carries its text";
        constexpr int kAnotherPage = 2000;
        EXPECT_GT(PixelsApart(first, level, kPageLeft, kPageTop, kPageRight, kPageBottom), kAnotherPage)
            << "not the page shown before";
        // "Info" keeps the level's page; Escape closes the window.
        EXPECT_EQ(PixelsApart(level, again, kPageLeft, kPageTop, kPageRight, kPageBottom), 0);
        for (const auto& [name, shot] : {std::pair{"closed", &closed}, std::pair{"escaped", &escaped}}) {
            SCOPED_TRACE(name);
            EXPECT_LT(PagePixelsOf(*shot, kPaper), kMostOfThePage / 10) << "no help page on the screen";
        }
    }
};

} // namespace

TEST_F(InfoPagesTourProgram, EveryTopicChosenShowsItsPageAndCloseClosesTheWindowInARealWindow)
{
    PrepareTour(std::string(kTour) + kAgainAndEscape);
    RunTour();
    if (IsSkipped() || HasFatalFailure())
        return;
    const char* const shots[] = {"world.bmp", "first.bmp",  "keeper.bmp",  "words.bmp",
                                 "closed.bmp", "again.bmp", "escaped.bmp"};
    gamerun::GateTourProgram::KeepShots("GIX_INFO_SHOTS", shots);
    const testsupport::BmpImage world("world.bmp");
    const testsupport::BmpImage first("first.bmp");
    const testsupport::BmpImage keeper("keeper.bmp");
    const testsupport::BmpImage words("words.bmp");
    const testsupport::BmpImage closed("closed.bmp");
    const testsupport::BmpImage again("again.bmp");
    const testsupport::BmpImage escaped("escaped.bmp");
    for (const testsupport::BmpImage* shot : {&world, &first, &keeper, &words, &closed, &again, &escaped})
        ASSERT_TRUE(shot->IsLoaded());

    // Most of the page is paper, and its lines are inked on it.
    constexpr int kMostOfThePage = 100000;
    constexpr int kSomeText = 2000;
    for (const auto& [name, shot] : {std::pair{"first", &first}, std::pair{"keeper", &keeper},
                                     std::pair{"words", &words}, std::pair{"again", &again}}) {
        SCOPED_TRACE(name);
        EXPECT_GT(PagePixelsOf(*shot, kPaper), kMostOfThePage) << "the topic's page shows";
        EXPECT_GT(PagePixelsOf(*shot, kInk), kSomeText) << "the page carries its text";
    }
    // Each topic shows its own page.
    constexpr int kAnotherPage = 2000;
    EXPECT_GT(PixelsApart(first, keeper, kPageLeft, kPageTop, kPageRight, kPageBottom), kAnotherPage);
    EXPECT_GT(PixelsApart(keeper, words, kPageLeft, kPageTop, kPageRight, kPageBottom), kAnotherPage);
    // Opened again, the window keeps the page chosen last.
    EXPECT_EQ(PixelsApart(words, again, kPageLeft, kPageTop, kPageRight, kPageBottom), 0);
    // "Close" and Escape each leave the world as it was without the window.
    for (const auto& [name, shot] : {std::pair{"world", &world}, std::pair{"closed", &closed},
                                     std::pair{"escaped", &escaped}}) {
        SCOPED_TRACE(name);
        EXPECT_LT(PagePixelsOf(*shot, kPaper), kMostOfThePage / 10) << "no help page on the screen";
    }
}

TEST_F(InfoPagesTourProgram, LvOfANewCharacterOpensTheFirstLevelsPageInARealWindow)
{
    PrepareRun(std::string(gamerun::kAccountTyped) + gamerun::kAccountSent + gamerun::kCreationRoad + kLevelTour +
               kAgainAndEscape);
    PlayTheLevelTour();
}

// Marin, a sailor of the harbour at level 10, finds his level's page.
TEST_F(InfoPagesTourProgram, LvOfAHarbourSailorOpensHisLevelsPageInARealWindow)
{
    PrepareTour(std::string(kLevelTour) + kAgainAndEscape);
    PlayTheLevelTour();
}

// On the creation stage, after the login: "Create" of the selection, the
// intro page's "Next" and a body; its class form, and the page of its first
// class.
const std::string kClassPageTour = R"(wait 20
click frmSelect.btnCreate
wait 40
click frmRoleInfo.btnNextStep
wait 10
click 200 315
wait 10
shot class-form.bmp
click frmLanchInfo.btnViewPlayer_1
wait 10
shot class-page.bmp
quit
)";

TEST_F(InfoPagesTourProgram, AClassChosenOnTheCreationStageShowsItsPageWithItsPictureInARealWindow)
{
    PrepareRun(std::string(gamerun::kAccountTyped) + gamerun::kAccountSent + kClassPageTour);
    RunTour();
    if (IsSkipped() || HasFatalFailure())
        return;
    const char* const shots[] = {"class-form.bmp", "class-page.bmp"};
    gamerun::GateTourProgram::KeepShots("GIX_INFO_SHOTS", shots);
    const testsupport::BmpImage form("class-form.bmp");
    const testsupport::BmpImage page("class-page.bmp");
    ASSERT_TRUE(form.IsLoaded() && page.IsLoaded());
    // The page's picture fills its place at the top of the page with more
    // than one colour, where the class form showed none of it.
    constexpr int kPictureLeft = 150;
    constexpr int kPictureTop = 40;
    constexpr int kPictureRight = 670;
    constexpr int kPictureBottom = 260;
    constexpr int kPicturePixels = (kPictureRight - kPictureLeft) * (kPictureBottom - kPictureTop);
    EXPECT_GT(PixelsApart(form, page, kPictureLeft, kPictureTop, kPictureRight, kPictureBottom), kPicturePixels / 2);
    EXPECT_GT(page.CountOtherThan(page.At(kPictureLeft + 2, kPictureTop + 2), kPictureLeft, kPictureTop,
                                  kPictureRight, kPictureBottom),
              kPicturePixels / 10)
        << "a picture, not a plain patch";
}

