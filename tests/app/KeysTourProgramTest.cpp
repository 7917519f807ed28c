// The README's keys played in the whole program, in a real window, against
// the gate of ./run.sh: the fast bar's keys with the gate's ledger, the
// windows', the camera's and the say line's keys, and the console's keys of
// a GM and of a game folder with the console switched on. The README's
// table of keys and clicks is read first: a key it names that no tour here
// plays fails. Each tour leaves screenshots (kept where GIX_KEYS_SHOTS
// names a folder).
#include "GateTour.h"

#include "support/Pictures.h"
#include "tools/gate/GateBag.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using gamerun::Area;

// The fast bar at the bottom right, and its first slot, which the sample
// world's shortcut table links to the apples.
constexpr Area kFastBar{346, 563, 766, 600};
constexpr Area kFirstSlot{349, 566, 381, 598};
// The private chat's window at the top left.
constexpr Area kChatWindow{105, 90, 465, 410};
// The say line, left of the window buttons.
constexpr Area kSayLine{60, 572, 226, 588};
// The hint box above the chat box, where the system lines show, and the
// chat box's lines below it.
constexpr Area kHints{4, 390, 334, 450};
constexpr Area kChatList{4, 458, 320, 556};
// The skills window and the mission log at the top left, and the minimap.
constexpr Area kSkillWindow{20, 90, 310, 510};
constexpr Area kMissionLog{40, 90, 640, 470};
constexpr Area kMinimap{640, 0, 800, 198};
// The view above the chat box and left of the minimap, where the world
// shows round the player.
constexpr Area kView{0, 200, 640, 380};
// Above the player's name in the middle of the view, where his expression
// shows.
constexpr Area kOverHead{370, 180, 430, 215};
// The console's dark frame over the top half of the screen, and the least
// of its pixels that its showing or hiding changes.
constexpr Area kConsole{0, 0, 640, 290};
constexpr int kConsoleAtLeast = 50000;
// The middle of the view, where the developer's notes show in red lines.
constexpr Area kNotes{330, 215, 470, 290};
// The mouse's cursor and a few more: the most two shots of the same screen
// differ by where the mouse was.
constexpr int kCursorAtMost = 300;
// The say line's caret, which blinks: the most two shots of the same text
// in the say line differ by.
constexpr int kCaretAtMost = 40;

// The player's SP bar in the status panel, and the ground at his feet,
// where the sparkles of his hardened skin show.
constexpr Area kSPBar{4, 70, 96, 76};
constexpr Area kAtHisFeet{365, 270, 435, 312};

// Where the mouse's cursor shows over the wolf: its mark tells an attack
// from a skill made ready.
constexpr Area kWolfCursor{520, 428, 560, 468};

constexpr int16_t kApple = 2;
constexpr int kApplesCell = 1;
constexpr int kApplesMovedTo = 5;

// The welcome page's "Bye"; the fast bar's keys: Alt+F hides the bar and
// shows it again; F1 eats an apple through the bar's first slot; F12 and
// then Ctrl+] show the second page and each time the first again, Ctrl+[
// the second page and again the first. The bag, the apples dragged to
// another cell, F1 eats one more of them there. The Friend button, "My
// friends" opened and Marlin double-clicked: a line to him starts a private
// chat, Escape hides its window and the Friend window is closed; "psst" on
// the say line brings his answer into the hidden chat, and Alt+F opens it.
// Backquote, for a player who is no GM, opens no console.
// Between the bag and the Friend button: with the mouse over the wolf, F4
// to F9, whose places hold nothing; F2 readies the skill of the second
// place, and a quick right click drops it again; F3 casts the skill of the
// third place on the player, who pays its SP and shows its state. The state
// wears off, the SP comes back, and F3 casts it once more. Ctrl+Shift+A switches the automatic pick-up
// on, out of reach of anything lying about; a click below the broad sword,
// well after the mouse left the wolf (a click near a monster just hovered
// attacks it), walks there, and the sword comes into the bag by itself.
// Ctrl+Shift+A switches it off again.
const std::string kFastBarTour = std::string(R"(click frmNPCchat.btnNo
wait 20
shot fast-start.bmp
key alt+f
wait 10
shot fast-hidden.bmp
key alt+f
wait 10
shot fast-shown.bmp
key F1
waitlog kitbag 60000 GridID:1, Num:4
wait 10
shot fast-used.bmp
key F12
wait 5
shot fast-page-2.bmp
key F12
wait 5
shot fast-page-1.bmp
key ctrl+]
wait 5
shot fast-next.bmp
key ctrl+]
wait 5
key ctrl+[
wait 5
shot fast-previous.bmp
key ctrl+[
wait 5
shot fast-back.bmp
key alt+e
wait 10
dragcell frmItem.grdItem:1 frmItem.grdItem:5
waitlog shortcut 60000 Index:0, Type:1, GridID:5
wait 10
key alt+e
wait 10
shot fast-moved.bmp
key F1
waitlog kitbag 60000 GridID:5, Num:3
wait 10
shot fast-moved-used.bmp
move 520 428
wait 10
shot fast-wolf.bmp
key F4
wait 3
key F5
wait 3
key F6
wait 3
key F7
wait 3
key F8
wait 3
key F9
wait 10
shot fast-empty-keys.bmp
key F2
wait 10
shot fast-slash-ready.bmp
rclick 520 428
wait 10
shot fast-slash-reset.bmp
key F3
waitlog Marin+1001 60000 Send(Skill)
waitlog Marin+1001 60000 ===Recieve(Skill Effect)
wait 40
shot fast-iron-skin.bmp
waitlog FromGateServer 60000 ]511
wait 40
shot fast-skin-off.bmp
waitlog Marin+1001 60000 )" "\t2\t80\n" R"(wait 10
shot fast-sp-back.bmp
key F3
waitlog Marin+1001 60000 ===Recieve(Skill Effect)
wait 40
shot fast-iron-skin-again.bmp
move 330 262
wait 30
key ctrl+shift+a
wait 10
click 330 262
waitlog kitbag 60000 ID:3603, GridID:1,
wait 10
key alt+e
wait 10
shot autopick-bag.bmp
key alt+e
wait 5
key ctrl+shift+a
wait 5
)") + gamerun::kMarlinWaits + R"(wait 20
shot chat-waiting.bmp
key alt+f
wait 20
shot chat-open.bmp
key Backquote
wait 10
shot fast-no-console.bmp
quit
)";

// With the console switched on in the game folder: the welcome page's
// "Bye"; a click on the grass below the broad sword walks within reach of
// it, and Ctrl+A picks it up. Alt+S, Alt+Q and Alt+M each show the skills,
// the mission log and the minimap's change and a second press undoes it.
// Shift+Down held zooms the camera in and Shift+Up held out to its farthest
// again; Shift+Left held turns it, Home puts it back behind the player and
// Shift+Right held turns it the other way; the wheel turned up over the
// world zooms it in. Ctrl+Shift+A switches the automatic pick-up on and off,
// each time with its system line. In the say line Ctrl+L writes the
// player's position and Return sends it; "lines" brings a line on every
// channel, PageUp scrolls the chat box back and PageDown to its newest
// lines; Up shows the last line sent, Up again the one before and Down the
// last again. PrintScreen writes a picture into the game folder.
const std::string kViewAndSayTour = R"(click frmNPCchat.btnNo
wait 10
click 330 262
wait 80
key ctrl+a
waitlog FromGateServer 60000 ]507
wait 20
shot windows-start.bmp
)" + gamerun::KeyTwice("alt+s", "skills-open.bmp", "skills-closed.bmp") +
                    gamerun::KeyTwice("alt+q", "missions-open.bmp", "missions-closed.bmp") +
                    gamerun::KeyTwice("alt+m", "minimap-hidden.bmp", "minimap-shown.bmp") + R"(shot view-start.bmp
keydown shift+down
wait 40
keyup shift+down
wait 10
shot view-nearer.bmp
keydown shift+up
wait 60
keyup shift+up
wait 10
shot view-farthest.bmp
keydown shift+left
wait 30
keyup shift+left
wait 30
shot view-left.bmp
key home
wait 20
shot view-home.bmp
keydown shift+right
wait 30
keyup shift+right
wait 30
shot view-right.bmp
wheel 400 300 120
wait 40
shot view-zoomed.bmp
key ctrl+shift+a
wait 10
shot autopick-on.bmp
key ctrl+shift+a
wait 10
shot autopick-off.bmp
click frmMain800.edtSay
wait 5
shot say-empty.bmp
key ctrl+l
wait 5
shot say-position.bmp
key Return
waitlog FromGateServer 60000 ]501
wait 40
)" + std::string(gamerun::kLinesScrolled) + R"(key Up
wait 5
shot say-up.bmp
key Up
wait 5
shot say-up-again.bmp
key Down
wait 5
shot say-down.bmp
key printscreen
wait 20
)";

// Ctrl and each digit in turn, each expression shot over the head; then
// Backquote opens the console and closes it, and Ctrl+F1 switches the
// developer's keys on, whose Ctrl+T shows the notes of the keys.
constexpr const char* kExpressionShots[] = {"expression-0.bmp", "expression-1.bmp", "expression-2.bmp",
                                            "expression-3.bmp", "expression-4.bmp", "expression-5.bmp",
                                            "expression-6.bmp", "expression-7.bmp", "expression-8.bmp",
                                            "expression-9.bmp"};
std::string ExpressionKeys()
{
    std::string steps;
    for (size_t digit = 0; digit < std::size(kExpressionShots); ++digit)
        steps += "key ctrl+" + std::to_string(digit) + "\nwait 10\nshot " + kExpressionShots[digit] + "\n";
    return steps;
}
const char kConsoleTour[] = R"(key Backquote
wait 10
shot console-open.bmp
key Backquote
wait 10
shot console-closed.bmp
key ctrl+F1
wait 5
key ctrl+t
wait 5
shot developer-tips.bmp
quit
)";
std::string ViewAndSayScript() { return kViewAndSayTour + ExpressionKeys() + kConsoleTour; }

// The GM's account: its character list comes with the form that sets the
// second password, typed twice; then the character and "Play". In the
// harbour Backquote opens the console and closes it; Ctrl+F1 switches the
// developer's keys on, and their Ctrl+T shows the notes of the keys.
const char kGmConsoleTour[] = R"(click frmDoublePwdCreate.edtDoublePwdCreate
type 135790
click frmDoublePwdCreate.edtDoublePwdCreateRetry
type 135790
click frmDoublePwdCreate.btnYes
waitlog FromGateServer 60000 ]941
wait 20
click 200 380
wait 10
click frmSelect.btnYes
waitlog entermap 60000 harbor
wait 60
click frmNPCchat.btnNo
wait 20
shot gm-start.bmp
key Backquote
wait 10
shot gm-console.bmp
key Backquote
wait 10
shot gm-closed.bmp
key ctrl+F1
wait 5
key ctrl+t
wait 5
shot gm-tips.bmp
quit
)";

// A key as the README and the input scripts write it, in one spelling:
// lower case, the modifiers in the order Ctrl, Alt, Shift ("Shift+Ctrl+A"
// and "ctrl+shift+a" are both "ctrl+shift+a").
std::string KeySpelling(const std::string& written)
{
    std::vector<std::string> parts;
    for (size_t from = 0; from <= written.size();) {
        const size_t plus = written.find('+', from + 1);
        const size_t end = plus == std::string::npos ? written.size() : plus;
        std::string part = written.substr(from, end - from);
        std::transform(part.begin(), part.end(), part.begin(), [](unsigned char c) { return std::tolower(c); });
        parts.push_back(part);
        from = end + 1;
    }
    constexpr const char* kModifiers[] = {"ctrl", "alt", "shift"};
    std::string spelling;
    for (const char* modifier : kModifiers)
        if (std::find(parts.begin(), parts.end() - 1, modifier) != parts.end() - 1)
            spelling += std::string(modifier) + "+";
    return spelling + parts.back();
}

// The keys the first cells of the README's table of keys and clicks name in
// backquotes, as a player reads them: "`F1` ... `F9`" is every key from F1
// to F9. Rows that name no key are the mouse's.
std::vector<std::string> ReadmeKeys()
{
    std::istringstream readme(testsupport::ReadFile(std::string(GIX_SOURCE_DIR) + "/README.md"));
    std::vector<std::string> keys;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("#")) {
            inTable = line.ends_with("# Keys and clicks");
            continue;
        }
        if (!inTable || !line.starts_with("|"))
            continue;
        const std::string cell = line.substr(1, line.find('|', 1) - 1);
        std::vector<std::string> named;
        std::vector<size_t> ends;
        for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', ends.back() + 1)) {
            const size_t close = cell.find('`', open + 1);
            if (close == std::string::npos)
                break;
            if (!named.empty() && cell.substr(ends.back() + 1, open - ends.back() - 1) == " ... ") {
                const std::string first = named.back();
                const size_t digits = first.find_last_not_of("0123456789") + 1;
                const int last = std::stoi(cell.substr(open + 1 + digits, close - open - 1 - digits));
                for (int n = std::stoi(first.substr(digits)) + 1; n < last; ++n)
                    named.push_back(first.substr(0, digits) + std::to_string(n));
            }
            named.push_back(cell.substr(open + 1, close - open - 1));
            ends.push_back(close);
        }
        for (const std::string& key : named)
            keys.push_back(KeySpelling(key));
    }
    return keys;
}

// The keys a script presses ("key" and "keydown" steps).
std::set<std::string> PlayedKeys(const std::string& script)
{
    std::set<std::string> keys;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        for (const char* step : {"key ", "keydown "})
            if (line.starts_with(step))
                keys.insert(KeySpelling(line.substr(std::strlen(step))));
    return keys;
}

// The pixels of the developer's notes: a pure red with hardly any green or
// blue, unlike anything of the harbour in the middle of the view; the
// sailors' red coats keep a third of their red in green and blue.
int NotePixels(const testsupport::BmpImage& shot)
{
    int pixels = 0;
    for (int y = kNotes.top; y < kNotes.bottom; ++y)
        for (int x = kNotes.left; x < kNotes.right; ++x) {
            const uint32_t rgb = shot.At(x, y);
            pixels += (rgb >> 16 & 0xFF) > 0xC0 && (rgb >> 8 & 0xFF) < 0x30 && (rgb & 0xFF) < 0x30 ? 1 : 0;
        }
    return pixels;
}

// The sparkles of the hardened skin at the player's feet: bright yellow,
// unlike the grass, the sand and the player himself.
int SparklePixels(const testsupport::BmpImage& shot)
{
    int pixels = 0;
    for (int y = kAtHisFeet.top; y < kAtHisFeet.bottom; ++y)
        for (int x = kAtHisFeet.left; x < kAtHisFeet.right; ++x) {
            const uint32_t rgb = shot.At(x, y);
            pixels += (rgb >> 16 & 0xFF) > 0xC0 && (rgb >> 8 & 0xFF) > 0xE0 && (rgb & 0xFF) < 0x80 ? 1 : 0;
        }
    return pixels;
}

// A character's action request as the gate received it: its kind, and for
// a skill the skill and the first two values of its target (a character's
// world id, or the point of a skill cast where the caster stands).
struct Action {
    uint8_t kind = 0;
    uint32_t skill = 0;
    std::pair<int32_t, int32_t> target;
};
constexpr uint16_t kActionRequest = 6;
constexpr uint8_t kWalk = 1;
constexpr uint8_t kSkill = 2;
constexpr uint8_t kPickUp = 8;
constexpr uint8_t kApproachByPath = 2;
constexpr uint16_t kLocalSay = 1;

Action ReadAction(gixgate::GatePacket packet)
{
    Action action;
    packet.Long();
    packet.Long();
    action.kind = packet.Byte();
    if (action.kind != kSkill)
        return action;
    const uint8_t approach = packet.Byte();
    packet.Byte();
    if (approach == kApproachByPath)
        for (uint16_t length = packet.Short(); length > 0 && !packet.IsShort(); --length)
            packet.Byte();
    action.skill = packet.Long();
    action.target.first = static_cast<int32_t>(packet.Long());
    action.target.second = static_cast<int32_t>(packet.Long());
    return action;
}

class KeysTourProgram : public gamerun::WorldPlayTour {
protected:
    int Apples(int cell) const
    {
        const gixgate::GateItem item = m_play.bag->Item(m_map.playerWorldId, cell);
        return item.id == kApple ? item.num : 0;
    }

    std::vector<Action> Actions()
    {
        std::vector<Action> actions;
        for (const gixgate::GatePacket& packet : Received(kActionRequest))
            actions.push_back(ReadAction(packet));
        return actions;
    }
};

// The keys tours below play every key the README's table of keys and
// clicks names, each checked by its tour; a key the table adds must join a
// tour here before the table can promise it.
TEST_F(KeysTourProgram, TheToursPlayEveryKeyTheReadmesTableNames)
{
    const std::vector<std::string> named = ReadmeKeys();
    ASSERT_GT(named.size(), 20u) << "the README's table of keys and clicks";
    std::set<std::string> played;
    for (const std::string& script : {kFastBarTour, ViewAndSayScript(), std::string(kGmConsoleTour)})
        played.merge(PlayedKeys(script));
    for (const std::string& key : named)
        EXPECT_TRUE(played.contains(key)) << key << ", named in the README's table, is played by no keys tour";
}

TEST_F(KeysTourProgram, TheFastBarsKeysHideItUseItsSlotsAndTurnItsPagesInARealWindow)
{
    const char* const shots[] = {"fast-start.bmp",    "fast-hidden.bmp",     "fast-shown.bmp",   "fast-used.bmp",
                                 "fast-page-2.bmp",   "fast-page-1.bmp",     "fast-next.bmp",    "fast-previous.bmp",
                                 "fast-back.bmp",     "fast-moved.bmp",      "fast-moved-used.bmp",
                                 "fast-wolf.bmp",     "fast-empty-keys.bmp", "fast-slash-ready.bmp",
                                 "fast-slash-reset.bmp", "fast-iron-skin.bmp", "fast-skin-off.bmp",
                                 "fast-sp-back.bmp",  "fast-iron-skin-again.bmp", "autopick-bag.bmp",
                                 "chat-waiting.bmp",  "chat-open.bmp",       "fast-no-console.bmp"};
    PrepareTour(kFastBarTour);
    if (!PlayPrepared("GIX_KEYS_SHOTS", shots))
        return;

    EXPECT_GT(Apart("fast-start.bmp", "fast-hidden.bmp", kFastBar), 2000) << "Alt+F hides the fast bar";
    EXPECT_LT(Apart("fast-start.bmp", "fast-shown.bmp", kFastBar), kCursorAtMost) << "a second Alt+F shows it";
    // F1 ate an apple from the bag cell of the bar's first slot; the slot's
    // count shows it. The bar's second page holds no shortcut of the sample.
    EXPECT_GT(Apart("fast-shown.bmp", "fast-used.bmp", kFirstSlot), 10) << "the slot's count falls";
    EXPECT_GT(Apart("fast-used.bmp", "fast-page-2.bmp", kFastBar), 500) << "F12 shows the second page";
    EXPECT_LT(Apart("fast-used.bmp", "fast-page-1.bmp", kFastBar), kCursorAtMost) << "F12 again the first";
    EXPECT_LT(Apart("fast-page-2.bmp", "fast-next.bmp", kFastBar), kCursorAtMost) << "Ctrl+] the next page";
    EXPECT_LT(Apart("fast-page-2.bmp", "fast-previous.bmp", kFastBar), kCursorAtMost)
        << "Ctrl+[ from the first page the last";
    EXPECT_LT(Apart("fast-used.bmp", "fast-back.bmp", kFastBar), kCursorAtMost) << "Ctrl+[ again the first";
    // The apples moved inside the bag keep their shortcut: the slot still
    // shows them, and F1 eats from their new cell.
    EXPECT_LT(Apart("fast-used.bmp", "fast-moved.bmp", kFirstSlot), 10) << "the slot still shows the apples";
    EXPECT_EQ(Apples(kApplesCell), 0);
    EXPECT_EQ(Apples(kApplesMovedTo), 3) << "two apples eaten by F1, the second after the move";
    EXPECT_GT(Apart("fast-moved.bmp", "fast-moved-used.bmp", kFirstSlot), 10) << "the slot's count falls again";
    // F4 to F9 find their places empty: nothing changes, nothing is asked.
    EXPECT_LT(Apart("fast-wolf.bmp", "fast-empty-keys.bmp", kWolfCursor), 20) << "the attack cursor stays";
    EXPECT_LT(Apart("fast-wolf.bmp", "fast-empty-keys.bmp", kHints), 10) << "no line";
    EXPECT_LT(Apart("fast-wolf.bmp", "fast-empty-keys.bmp", kFastBar), kCursorAtMost);
    // F2 readies Slash: the skill's cursor over the wolf, until a quick
    // right click drops it. F3 casts Iron Skin on the player at once.
    EXPECT_GT(Apart("fast-empty-keys.bmp", "fast-slash-ready.bmp", kWolfCursor), 50) << "F2 readies the skill";
    EXPECT_LT(Apart("fast-wolf.bmp", "fast-slash-reset.bmp", kWolfCursor), 20) << "the attack cursor again";
    const std::vector<Action> actions = Actions();
    std::vector<std::pair<uint32_t, std::pair<int32_t, int32_t>>> skills;
    for (const Action& action : actions)
        if (action.kind == kSkill)
            skills.emplace_back(action.skill, action.target);
    const std::pair<uint32_t, std::pair<int32_t, int32_t>> ironSkinHere{3, {m_map.x, m_map.y}};
    EXPECT_EQ(skills, (std::vector<std::pair<uint32_t, std::pair<int32_t, int32_t>>>{ironSkinHere, ironSkinHere}))
        << "F3 alone asks for a skill: Iron Skin where the player stands, twice";
    EXPECT_GT(Apart("fast-slash-reset.bmp", "fast-iron-skin.bmp", kSPBar), 100) << "Iron Skin's 30 of 80 SP are paid";
    EXPECT_EQ(SparklePixels(m_shot["fast-slash-reset.bmp"]), 0);
    EXPECT_GT(SparklePixels(m_shot["fast-iron-skin.bmp"]), 20) << "the hardened skin sparkles";
    // Its time over, the skin's sparkles go; the SP bar fills again, and
    // the skin can be cast once more.
    EXPECT_EQ(SparklePixels(m_shot["fast-skin-off.bmp"]), 0) << "the sparkles are gone";
    EXPECT_LT(Apart("fast-slash-reset.bmp", "fast-sp-back.bmp", kSPBar), 10) << "the SP bar is full again";
    EXPECT_GT(Apart("fast-sp-back.bmp", "fast-iron-skin-again.bmp", kSPBar), 100) << "the SP is paid again";
    EXPECT_GT(SparklePixels(m_shot["fast-iron-skin-again.bmp"]), 20) << "and the skin sparkles again";
    // The automatic pick-up took the broad sword once the walk had brought
    // the player near it: the ledger holds it where the client's bag shows it.
    const auto walk = std::find_if(actions.rbegin(), actions.rend(), [](const Action& a) { return a.kind == kWalk; });
    const auto pick = std::find_if(actions.rbegin(), actions.rend(), [](const Action& a) { return a.kind == kPickUp; });
    EXPECT_EQ(std::count_if(actions.begin(), actions.end(), [](const Action& a) { return a.kind == kPickUp; }), 1);
    EXPECT_TRUE(pick < walk) << "the pick-up follows the walk";
    EXPECT_EQ(m_play.bag->Item(m_map.playerWorldId, kApplesCell).id, m_map.groundItems[0].itemId)
        << "in the first free cell, which the apples left";
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, m_map.groundItems[0].itemId), 1);
    // With Marlin's line waiting Alt+F opens his chat, and the bar stays.
    EXPECT_GT(Apart("chat-waiting.bmp", "chat-open.bmp", kChatWindow), 20000) << "Alt+F opens the waiting chat";
    EXPECT_LT(Apart("chat-waiting.bmp", "chat-open.bmp", kFastBar), kCursorAtMost);
    EXPECT_LT(10 * Apart("chat-open.bmp", "fast-no-console.bmp", kConsole), kConsoleAtLeast)
        << "no console for a player who is no GM";
}

TEST_F(KeysTourProgram, TheWindowsTheCamerasAndTheSayLinesKeysAndTheSwitchedOnConsoleInARealWindow)
{
    std::vector<const char*> shots{
        "windows-start.bmp", "skills-open.bmp",     "skills-closed.bmp",  "missions-open.bmp", "missions-closed.bmp",
        "minimap-hidden.bmp", "minimap-shown.bmp",  "view-start.bmp",     "view-nearer.bmp",   "view-farthest.bmp",
        "view-left.bmp",     "view-home.bmp",       "view-right.bmp",     "view-zoomed.bmp",   "autopick-on.bmp",
        "autopick-off.bmp",  "say-empty.bmp",       "say-position.bmp",   "say-lines.bmp",     "say-pageup.bmp",
        "say-pagedown.bmp",  "say-up.bmp",          "say-up-again.bmp",   "say-down.bmp",      "console-open.bmp",
        "console-closed.bmp", "developer-tips.bmp"};
    shots.insert(shots.end(), std::begin(kExpressionShots), std::end(kExpressionShots));
    PrepareTour(ViewAndSayScript());
    std::ofstream("scripts/gix.cfg", std::ios::app) << "console = 1\n";
    if (!PlayPrepared("GIX_KEYS_SHOTS", shots))
        return;

    // Ctrl+A took the sword lying within reach: the ledger holds it.
    const std::vector<Action> actions = Actions();
    EXPECT_EQ(std::count_if(actions.begin(), actions.end(), [](const Action& a) { return a.kind == kPickUp; }), 1);
    EXPECT_EQ(m_play.bag->Count(m_map.playerWorldId, m_map.groundItems[0].itemId), 1) << "Ctrl+A picks it up";
    const auto shownAndGone = [this](const char* shown, const char* gone, const Area& area, const char* key) {
        const int changed = Apart("windows-start.bmp", shown, area);
        EXPECT_GT(changed, 5000) << key;
        EXPECT_LT(10 * Apart("windows-start.bmp", gone, area), changed) << key << " again";
    };
    shownAndGone("skills-open.bmp", "skills-closed.bmp", kSkillWindow, "Alt+S shows the skills");
    shownAndGone("missions-open.bmp", "missions-closed.bmp", kMissionLog, "Alt+Q shows the mission log");
    shownAndGone("minimap-hidden.bmp", "minimap-shown.bmp", kMinimap, "Alt+M hides the minimap");

    const int nearer = Apart("view-start.bmp", "view-nearer.bmp", kView);
    EXPECT_GT(nearer, 20000) << "Shift+Down held zooms the camera in";
    EXPECT_LT(3 * Apart("view-start.bmp", "view-farthest.bmp", kView), nearer)
        << "Shift+Up held zooms it out to the farthest, where it started";
    const int turned = Apart("view-farthest.bmp", "view-left.bmp", kView);
    EXPECT_GT(turned, 20000) << "Shift+Left turns it";
    EXPECT_LT(3 * Apart("view-farthest.bmp", "view-home.bmp", kView), turned)
        << "Home brings it back behind the player";
    EXPECT_GT(Apart("view-home.bmp", "view-right.bmp", kView), 20000) << "Shift+Right turns it the other way";
    EXPECT_GT(Apart("view-right.bmp", "view-zoomed.bmp", kView), 20000) << "the wheel zooms the camera";
    EXPECT_GT(Apart("view-zoomed.bmp", "autopick-on.bmp", kHints), 100) << "the automatic pick-up's line: on";
    EXPECT_GT(Apart("autopick-on.bmp", "autopick-off.bmp", kHints), 100) << "and off";
    EXPECT_GT(Apart("say-empty.bmp", "say-position.bmp", kSayLine), 50) << "Ctrl+L writes the position";
    EXPECT_GT(Apart("say-lines.bmp", "say-pageup.bmp", kChatList), 1000) << "PageUp shows older lines";
    EXPECT_LT(Apart("say-lines.bmp", "say-pagedown.bmp", kChatList), kCursorAtMost) << "PageDown the newest";
    EXPECT_GT(Apart("say-pagedown.bmp", "say-up.bmp", kSayLine), 50) << "Up shows the last line sent";
    EXPECT_LT(Apart("say-position.bmp", "say-up-again.bmp", kSayLine), kCaretAtMost)
        << "Up again the position sent before";
    EXPECT_LT(Apart("say-up.bmp", "say-down.bmp", kSayLine), kCaretAtMost) << "Down the last line again";
    // Each Ctrl and digit shows its expression in place of the one before,
    // sends it as a say, and types nothing into the say line.
    const char* before = "say-down.bmp";
    std::vector<std::string> expected;
    for (const char* shot : kExpressionShots) {
        EXPECT_GT(Apart(before, shot, kOverHead), 100) << shot;
        before = shot;
        expected.push_back("***" + std::to_string(expected.size()));
    }
    EXPECT_LT(Apart("say-down.bmp", before, kSayLine), kCaretAtMost) << "the say line keeps its text";
    std::vector<std::string> said;
    for (gixgate::GatePacket packet : Received(kLocalSay))
        said.push_back(packet.String());
    ASSERT_EQ(said.size(), expected.size() + 2) << "the position and \"lines\" before the expressions";
    EXPECT_EQ(said[1], "lines");
    EXPECT_EQ(std::vector<std::string>(said.begin() + 2, said.end()), expected);
    EXPECT_EQ(gamerun::Pictures("screenshot"), 1) << "PrintScreen writes a picture into the game folder";
    EXPECT_GT(Apart(before, "console-open.bmp", kConsole), kConsoleAtLeast) << "Backquote opens the console";
    EXPECT_EQ(NotePixels(m_shot["console-closed.bmp"]), 0);
    EXPECT_GT(NotePixels(m_shot["developer-tips.bmp"]), 50) << "Ctrl+F1 switches the developer's keys on";
}

TEST_F(KeysTourProgram, TheGmsConsoleAndDeveloperKeysInARealWindow)
{
    const char* const shots[] = {"gm-start.bmp", "gm-console.bmp", "gm-closed.bmp", "gm-tips.bmp"};
    PrepareRun(gamerun::AccountTyped("admiral", "admiral") + gamerun::kAccountSent + "wait 20\n" + kGmConsoleTour);
    if (!PlayPrepared("GIX_KEYS_SHOTS", shots))
        return;

    EXPECT_GT(Apart("gm-start.bmp", "gm-console.bmp", kConsole), kConsoleAtLeast) << "Backquote opens the console";
    EXPECT_GT(Apart("gm-console.bmp", "gm-closed.bmp", kConsole), kConsoleAtLeast) << "and closes it";
    EXPECT_EQ(NotePixels(m_shot["gm-closed.bmp"]), 0);
    EXPECT_GT(NotePixels(m_shot["gm-tips.bmp"]), 50) << "Ctrl+F1 switches the developer's keys on";
}

} // namespace
