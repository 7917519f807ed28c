// The README's promises of the sample world's Forest Wolf, Marco's menu,
// the Sea Serpent and the repair mode, played in the whole program in a
// real window against the gate of ./run.sh: what the player sees and what
// the gate holds must agree. Each tour leaves screenshots (kept where
// GIX_SAMPLE_WORLD_SHOTS names a folder).
#include "GateTour.h"

#include "support/SampleGateWorld.h"
#include "support/Pictures.h"
#include "tools/gate/GateBag.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateMap.h"
#include "tools/gate/GateTrade.h"

#include <map>
#include <span>
#include <string>

namespace {

// The Forest Wolf on the grass below the start, hovered and clicked
// once: the player walks into reach and attacks it with the default skill
// until it dies, as it strikes back; the two characters' head labels stand
// apart during the fight. Its drop lands beside its body.
const std::string kWolfFight = R"(move 520 428
wait 10
shot wolf-hovered.bmp
click 520 428
waitlog FromGateServer 60000 ]508
wait 20
shot wolf-hit.bmp
waitlog FromGateServer 60000 ]506
move 600 100
wait 150
shot wolf-dead.bmp
)";

// The gate's answer to the pick-up, and the bag.
const std::string kPickedAndTheBag = R"(waitlog FromGateServer 60000 ]507
wait 20
key alt+e
wait 10
shot wolf-picked.bmp
quit
)";

// The welcome page's "Bye", the fight, and a click on the drop where it
// lies, which picks it up without a step aside first; then the bag.
const std::string kWolfTour = R"(click frmNPCchat.btnNo
wait 10
shot wolf-start.bmp
)" + kWolfFight + R"(move 430 298
wait 5
click 430 298
)" + kPickedAndTheBag;

// The same fight with the automatic pick-up switched on (Ctrl+Shift+A)
// after the welcome page: where the fight leaves the player, the drop comes
// into the bag by itself, on a busy machine before the fight's last shot.
const std::string kWolfAutoPickUpTour = R"(click frmNPCchat.btnNo
wait 10
shot wolf-start.bmp
key ctrl+shift+a
wait 10
shot wolf-auto.bmp
)" + kWolfFight + kPickedAndTheBag;

// The welcome page's "Bye"; "Invite to team" of the menu a right click on
// Marco opens, up to his answer; then "Add as friend" of the same menu.
const char kMarcoDeclinesTour[] = R"(click frmNPCchat.btnNo
wait 10
shot marco-start.bmp
move 518 295
wait 5
rclick 518 295
wait 10
click frmMain800.mainMouseRight:2
waitlog test_group 60000 Team invitation result ID:
wait 20
shot marco-no-team.bmp
move 518 295
wait 5
rclick 518 295
wait 10
click frmMain800.mainMouseRight:1
waitlog test_frnd 60000 Friend invitation result ID:
wait 20
shot marco-no-friend.bmp
quit
)";

// The welcome page's "Bye"; the mouse over the Forest Wolf and then over
// the Sea Serpent on the sand below Marco's booth, each name line shot.
const char kSerpentTour[] = R"(click frmNPCchat.btnNo
wait 10
shot serpent-start.bmp
move 520 428
wait 10
shot serpent-wolf-name.bmp
move 575 392
wait 10
shot serpent-name.bmp
quit
)";

// The welcome page's "Bye"; "repair" on the say line: the bag opens with
// the repair cursor over it; Escape leaves the mode. "repair" again (more
// than a second later, as the chat's repeat rule asks): a click on the
// short sword in the bag's first cell asks for its repair and leaves the
// mode. Once more: a quick right click in the world leaves it.
const char kRepairTour[] = R"(click frmNPCchat.btnNo
wait 10
shot repair-start.bmp
click frmMain800.edtSay
type repair
key Return
waitlog FromGateServer 60000 ]546
move 620 300
wait 20
shot repair-mode.bmp
key Escape
wait 20
shot repair-left.bmp
click frmMain800.edtSay
type repair
key Return
waitlog FromGateServer 60000 ]546
wait 20
click frmItem.grdItem:0
move 620 300
wait 20
shot repair-clicked.bmp
wait 40
click frmMain800.edtSay
type repair
key Return
waitlog FromGateServer 60000 ]546
wait 20
move 620 150
wait 5
rclick 620 150
move 620 300
wait 20
shot repair-right.bmp
quit
)";

// The item the wolf, the map's first monster, drops as it dies: a short
// sword, as the kit holds one.
int16_t WolfDrop()
{
    for (const gixgate::GateActor& actor : testsupport::SampleWorldFacts().map.others)
        if (actor.ctrlType == gixgate::GateActor::kMonster)
            return actor.drop.itemId;
    return 0;
}

constexpr uint16_t kTeamInvite = 6001;
constexpr uint16_t kFriendInvite = 6011;
constexpr uint16_t kItemRepair = 23;
constexpr uint8_t kRepairInTheBag = 2;
// The player's life bar in the status panel at the top left.
constexpr int kLifeLeft = 4;
constexpr int kLifeRight = 96;
constexpr int kLifeTop = 62;
constexpr int kLifeBottom = 68;
// The hint box above the chat box, where the system lines show.
constexpr int kHintsLeft = 4;
constexpr int kHintsTop = 390;
constexpr int kHintsRight = 334;
constexpr int kHintsBottom = 450;
constexpr int kThirdHintTop = 429;
constexpr int kThirdHintBottom = 443;
// The wolf's name line while the mouse is over it.
constexpr int kWolfNameLeft = 465;
constexpr int kWolfNameTop = 405;
constexpr int kWolfNameRight = 575;
constexpr int kWolfNameBottom = 421;
// The name colour of a monster five levels below the player, and the
// colour of the guild line's thin letters inside their dark outline.
constexpr uint32_t kFarBelowName = 0x00FF0C;
constexpr uint32_t kGuildLine = 0xDAE8BA;
// The Sea Serpent's name line while the mouse is over it.
constexpr int kSerpentNameLeft = 525;
constexpr int kSerpentNameTop = 368;
constexpr int kSerpentNameRight = 630;
constexpr int kSerpentNameBottom = 386;
// The bag window, and where the cursor's mark stands beside the mouse at
// (620, 300).
constexpr int kBagLeft = 500;
constexpr int kBagTop = 200;
constexpr int kBagRight = 790;
constexpr int kBagBottom = 520;
constexpr uint32_t kRepairMark = 0x808000;
constexpr int kCursorLeft = 615;
constexpr int kCursorTop = 295;
constexpr int kCursorRight = 650;
constexpr int kCursorBottom = 330;
// The bag alone: its first cells, where the kit and the drop show.
constexpr int kBagCellX = 510;
constexpr int kBagCellY = 360;
constexpr int kCellPitch = 34;

// Where the pixels near one colour (by at most the spread in each channel)
// lie in the shot's middle, where the fight is: a text colour of the head
// labels, most of its glyphs' blended edges left out.
struct ColourBox {
    int left = 800;
    int top = 600;
    int right = 0;
    int bottom = 0;
    int pixels = 0;
};

ColourBox BoxOfColour(const testsupport::BmpImage& shot, uint32_t rgb, int spread)
{
    ColourBox box;
    for (int y = 200; y < 450; ++y)
        for (int x = 200; x < 600; ++x) {
            if (!gamerun::IsNearColour(shot.At(x, y), rgb, spread))
                continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1),
                   box.pixels + 1};
        }
    return box;
}

bool Overlap(const ColourBox& a, const ColourBox& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool BagCellShowsItem(const testsupport::BmpImage& shot, int cell)
{
    return gamerun::ShowsItemAt(shot, kBagCellX + cell * kCellPitch, kBagCellY);
}

// The pixels of the area whose colour is mostly red and blue: the name
// colour of a monster far above the player's level, its edges blended.
int FarAboveNamePixels(const testsupport::BmpImage& shot, int left, int top, int right, int bottom)
{
    int pixels = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t rgb = shot.At(x, y);
            const uint32_t red = rgb >> 16 & 0xFF;
            const uint32_t green = rgb >> 8 & 0xFF;
            const uint32_t blue = rgb & 0xFF;
            pixels += red > 0xC0 && blue > 0xC0 && green < 0x80 ? 1 : 0;
        }
    return pixels;
}

class SampleWorldTourProgram : public gamerun::WorldPlayTour {
protected:
    // Plays the tour in a real window and loads its shots; false when there
    // is nothing to check.
    bool Play(const char* tour, std::span<const char* const> shots)
    {
        PrepareTour(tour);
        return PlayPrepared("GIX_SAMPLE_WORLD_SHOTS", shots);
    }

    // The names the player asked for in the requests of that command.
    std::vector<std::string> AskedNames(uint16_t cmd)
    {
        std::vector<std::string> names;
        for (gixgate::GatePacket packet : Received(cmd))
            names.push_back(packet.String());
        return names;
    }

    int Apart(const char* a, const char* b, int left, int top, int right, int bottom)
    {
        return gamerun::PixelsApart(m_shot[a], m_shot[b], left, top, right, bottom);
    }

    // The wolf's drop left the ground for the bag, after the kit's short
    // sword, apples and bag lock: the bag shown is the ledger's.
    void ExpectTheDropInTheBag()
    {
        EXPECT_FALSE(m_play.fight->IsDropOnGround());
        EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, WolfDrop()), 2);
        for (int cell = 0; cell < 6; ++cell)
            EXPECT_EQ(BagCellShowsItem(m_shot["wolf-picked.bmp"], cell),
                      m_play.bag->Item(m_map.playerWorldId, cell).id != 0)
                << "cell " << cell;
    }

    int RepairMarkPixels(const char* shot)
    {
        return gamerun::PixelsOf(m_shot[shot], kRepairMark, kCursorLeft, kCursorTop, kCursorRight, kCursorBottom);
    }

};

TEST_F(SampleWorldTourProgram, TheWolfStrikesBackDiesAndItsDropClickedLandsInTheBagInARealWindow)
{
    const char* const shots[] = {"wolf-start.bmp", "wolf-hovered.bmp", "wolf-hit.bmp", "wolf-dead.bmp",
                                 "wolf-picked.bmp"};
    if (!Play(kWolfTour.c_str(), shots))
        return;
    // Three hits of the default skill, from the one click, killed it; it
    // struck back after the first two, and the life bar shows it before the
    // player has rested.
    EXPECT_EQ(m_play.fight->MonsterHP(), 0);
    EXPECT_GT(Apart("wolf-start.bmp", "wolf-dead.bmp", kLifeLeft, kLifeTop, kLifeRight, kLifeBottom), 20)
        << "the player's life falls";
    EXPECT_GT(Apart("wolf-start.bmp", "wolf-hovered.bmp", kWolfNameLeft, kWolfNameTop, kWolfNameRight,
                    kWolfNameBottom),
              100)
        << "its name line shows while the mouse is over it";
    // The wolf's name line (green: five levels below the player) and
    // Marin's guild line both show during the fight, apart.
    const ColourBox wolfName = BoxOfColour(m_shot["wolf-hit.bmp"], kFarBelowName, 40);
    const ColourBox guildLine = BoxOfColour(m_shot["wolf-hit.bmp"], kGuildLine, 12);
    EXPECT_GT(wolfName.pixels, 10);
    EXPECT_GT(guildLine.pixels, 10);
    EXPECT_FALSE(Overlap(wolfName, guildLine))
        << "the wolf's name at " << wolfName.left << "," << wolfName.top << "-" << wolfName.right << ","
        << wolfName.bottom << " runs into Marin's guild line at " << guildLine.left << "," << guildLine.top << "-"
        << guildLine.right << "," << guildLine.bottom;

    ExpectTheDropInTheBag();
    EXPECT_GT(Apart("wolf-dead.bmp", "wolf-picked.bmp", kHintsLeft, kHintsTop, kHintsRight, kHintsBottom), 100)
        << "the pick-up is named among the hints";
    EXPECT_EQ(m_play.bag->Item(m_map.playerWorldId, 3).id, WolfDrop()) << "in the first free cell";
}

TEST_F(SampleWorldTourProgram, TheWolfsDropComesIntoTheBagByTheAutomaticPickUpWhereTheFightEndsInARealWindow)
{
    const char* const shots[] = {"wolf-start.bmp", "wolf-auto.bmp", "wolf-dead.bmp", "wolf-picked.bmp"};
    if (!Play(kWolfAutoPickUpTour.c_str(), shots))
        return;
    EXPECT_EQ(m_play.fight->MonsterHP(), 0);
    ExpectTheDropInTheBag();
    // The hints read "Auto pickup on", the quest's progress and then the
    // pick-up, in its third row, which was empty before the fight.
    EXPECT_GT(Apart("wolf-auto.bmp", "wolf-picked.bmp", kHintsLeft, kThirdHintTop, kHintsRight, kThirdHintBottom), 100)
        << "the pick-up is named among the hints";
}

TEST_F(SampleWorldTourProgram, MarcoDeclinesTheTeamAndTheFriendshipHisMenuAsksInARealWindow)
{
    const char* const shots[] = {"marco-start.bmp", "marco-no-team.bmp", "marco-no-friend.bmp"};
    if (!Play(kMarcoDeclinesTour, shots))
        return;

    EXPECT_EQ(AskedNames(kTeamInvite), std::vector<std::string>{testsupport::SampleBoothKeeper().name});
    EXPECT_EQ(AskedNames(kFriendInvite), std::vector<std::string>{testsupport::SampleBoothKeeper().name});
    // Both answers are his refusal (kind 1), not "not online" (kind 2).
    const std::string marco = "ID:" + std::to_string(testsupport::SampleBoothKeeper().id) + " kind:1";
    EXPECT_TRUE(gamerun::Holds(gamerun::RunLog("test_group"), marco)) << gamerun::RunLog("test_group");
    EXPECT_TRUE(gamerun::Holds(gamerun::RunLog("test_frnd"), marco)) << gamerun::RunLog("test_frnd");
    EXPECT_GT(Apart("marco-start.bmp", "marco-no-team.bmp", kHintsLeft, kHintsTop, kHintsRight, kHintsBottom), 100)
        << "the team's refusal shows among the hints";
    EXPECT_GT(Apart("marco-no-team.bmp", "marco-no-friend.bmp", kHintsLeft, kHintsTop, kHintsRight, kHintsBottom),
              100)
        << "the friendship's refusal follows it";
}

TEST_F(SampleWorldTourProgram, TheSeaSerpentsNameLineShowsNoLevelInARealWindow)
{
    const char* const shots[] = {"serpent-start.bmp", "serpent-wolf-name.bmp", "serpent-name.bmp"};
    if (!Play(kSerpentTour, shots))
        return;

    // The wolf's line carries its level; the serpent's, in the colour of a
    // monster far above the player, shows "???" in its place.
    EXPECT_GT(Apart("serpent-start.bmp", "serpent-wolf-name.bmp", kWolfNameLeft, kWolfNameTop, kWolfNameRight,
                    kWolfNameBottom),
              100);
    EXPECT_GT(Apart("serpent-start.bmp", "serpent-name.bmp", kSerpentNameLeft, kSerpentNameTop, kSerpentNameRight,
                    kSerpentNameBottom),
              100)
        << "its name line shows while the mouse is over it";
    EXPECT_GT(FarAboveNamePixels(m_shot["serpent-name.bmp"], kSerpentNameLeft, kSerpentNameTop, kSerpentNameRight,
                                 kSerpentNameBottom),
              20);
    EXPECT_EQ(FarAboveNamePixels(m_shot["serpent-start.bmp"], kSerpentNameLeft, kSerpentNameTop, kSerpentNameRight,
                                 kSerpentNameBottom),
              0);
    EXPECT_EQ(FarAboveNamePixels(m_shot["serpent-wolf-name.bmp"], kWolfNameLeft, kWolfNameTop, kWolfNameRight,
                                 kWolfNameBottom),
              0)
        << "the wolf, five levels below the player, is named in another colour";
}

TEST_F(SampleWorldTourProgram, RepairOpensTheBagWithTheRepairCursorAndEscapeLeavesItInARealWindow)
{
    const char* const shots[] = {"repair-start.bmp", "repair-mode.bmp", "repair-left.bmp", "repair-clicked.bmp",
                                 "repair-right.bmp"};
    if (!Play(kRepairTour, shots))
        return;

    // The bag opens with the repair cursor's mark beside the arrow, and the
    // chat box tells how to leave the mode; Escape leaves it: the bag
    // closes and the arrow is plain again.
    EXPECT_GT(Apart("repair-start.bmp", "repair-mode.bmp", kBagLeft, kBagTop, kBagRight, kBagBottom), 20000);
    EXPECT_GT(Apart("repair-start.bmp", "repair-mode.bmp", kHintsLeft, kHintsTop, kHintsRight, kHintsBottom), 100);
    EXPECT_GT(RepairMarkPixels("repair-mode.bmp"), 60) << "the repair cursor over the bag";
    EXPECT_GT(Apart("repair-mode.bmp", "repair-left.bmp", kBagLeft, kBagTop, kBagRight, kBagBottom), 20000);
    EXPECT_EQ(RepairMarkPixels("repair-left.bmp"), 0);

    // The click on the sword asked for the repair of the bag's first cell
    // and left the mode, as the quick right click did.
    const std::vector<gixgate::GatePacket> repairs = Received(kItemRepair);
    ASSERT_EQ(repairs.size(), 1u);
    gixgate::GatePacket repair = repairs.front();
    EXPECT_EQ(repair.Long(), m_map.playerWorldId);
    repair.Long();
    EXPECT_EQ(repair.Byte(), kRepairInTheBag);
    EXPECT_EQ(repair.Byte(), 0) << "the first cell";
    for (const char* left : {"repair-clicked.bmp", "repair-right.bmp"}) {
        EXPECT_LT(Apart("repair-left.bmp", left, kBagLeft, kBagTop, kBagRight, kBagBottom), 1000) << left;
        EXPECT_EQ(RepairMarkPixels(left), 0) << left;
    }
}

} // namespace
