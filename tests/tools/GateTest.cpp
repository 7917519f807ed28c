/*
 * Tests the gate from three sides: the message format byte by byte, the loader that turns a world
 * script into GateOptions, and a running Gate that answers requests. Loader tests write a script
 * into a ScopedWorkDir and read it back, some through WorldWith, which changes one text of the
 * sample world. Gate tests either pass a request to the handlers with gatetest::Handle and check
 * the returned packets, or connect a RawClient to the gate's port and read its frames in order.
 * Reading a packet uses up its fields, so each check depends on the reads before it.
 */
#include "tools/gate/Gate.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateInvite.h"
#include "net/NetCommands.h"
#include "tools/gate/GateWire.h"
#include "tools/gate/GateWorld.h"

#include "GateHandling.h"
#include "GateLogin.h"
#include "GateReplies.h"
#include "RawClient.h"

#include "support/SampleGateWorld.h"
#include "support/DamagedCopies.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

using gatetest::NextOf;
using gatetest::PkSides;
using gatetest::RawClient;
using gixgate::Bytes;
using gixgate::Gate;
using gixgate::GateMessage;
using gixgate::GatePacket;

// The length in front counts the whole frame with its own two bytes: 2 + 4 for the RPC value + 2
// for the command + 1 + 2 + 4 + 5 for the string = 20, the 0x14 below. The command 940 is 0x03AC.
// The string's own length is 3 for two letters, because the closing zero is counted and sent.
TEST(GateMessage, WritesTheFieldsBigEndianBehindLengthAndRpcValue)
{
    const Bytes frame = GateMessage(940).Byte(1).Short(0x0203).Long(0x04050607).String("AB").Frame();
    const Bytes expected = {0x00, 0x14, 0x80, 0x00, 0x00, 0x00, 0x03, 0xAC, 0x01, 0x02,
                            0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x03, 'A',  'B',  0x00};
    EXPECT_EQ(frame, expected);

    // A GatePacket is built from what stands behind the two length bytes, so they are cut off
    // here. Made from the whole frame, it would take the length for the start of the RPC value,
    // and the fields after it would be read two bytes too early.
    GatePacket read(Bytes(frame.begin() + 2, frame.end()));
    EXPECT_EQ(read.Rpc(), gixgate::kRpcPlain);
    EXPECT_EQ(read.Cmd(), 940);
    EXPECT_EQ(read.Byte(), 1);
    EXPECT_EQ(read.Short(), 0x0203);
    EXPECT_EQ(read.Long(), 0x04050607u);
    EXPECT_EQ(read.String(), "AB");
    // Reading up to the last byte does not make a packet short; the flag rises with the first read
    // that asks for more than is left. A reader can therefore take the fields without testing each
    // one and ask IsShort once at the end, as the 0 of a failed read looks like a real 0.
    EXPECT_FALSE(read.IsShort());
    EXPECT_EQ(read.Long(), 0u) << "past the end reads 0";
    EXPECT_TRUE(read.IsShort());
}

// The string announces 9 bytes and 2 follow. Nothing of it is handed out, not even the two letters
// that are there, and the packet counts as short.
TEST(GateMessage, AStringLongerThanWhatIsLeftReadsEmpty)
{
    GatePacket read(Bytes{0x80, 0, 0, 0, 0x03, 0xAC, 0x00, 0x09, 'A', 'B'});
    EXPECT_EQ(read.String(), "");
    EXPECT_TRUE(read.IsShort());
    // The RPC value and the command take six bytes, so two cannot name a command and Cmd gives 0.
    // The loops in these tests use that 0 as the sign that no further frame came.
    EXPECT_EQ(GatePacket(Bytes{1, 2}).Cmd(), 0) << "too short for a command";
}

TEST(Gate, GreetsWithTheChallengeAndAnswersACallWithItsId)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    gate.OnCommand(432, [](GatePacket& packet) {
        return std::vector<GateMessage>{GateMessage(932).Long(packet.Long() + 1)};
    });
    RawClient client(gate.Port());
    ASSERT_TRUE(client.IsConnected());
    GatePacket greeting(client.NextFrame());
    EXPECT_EQ(greeting.Cmd(), 940);
    EXPECT_EQ(greeting.String(), gate.Challenge());

    // Frame(5) gives the call the id 5. The answer comes back with that id and the top bit set,
    // 0x80000000 | 5 = 0x80000005, which lets a caller match it to its question. The handler does
    // not deal with the id; it adds 1 to the 41.
    client.Send(GateMessage(432).Long(41).Frame(5));
    GatePacket reply(client.NextFrame());
    EXPECT_EQ(reply.Rpc(), gixgate::kRpcPlain | 5);
    EXPECT_EQ(reply.Cmd(), 932);
    EXPECT_EQ(reply.Long(), 42u);
    ASSERT_TRUE(gate.WaitForCommand(432));
    EXPECT_EQ(gate.Received().size(), 1u);
}

// A gate that runs for hours keeps only the latest packets: the oldest,
// taken or not, leave the record, and a wait no longer finds them.
TEST(Gate, KeepsOnlyTheLatestPacketsItReceived)
{
    constexpr uint16_t kFirst = 7001;
    constexpr uint16_t kMiddle = 7002;
    constexpr uint16_t kLast = 7003;
    Gate gate{testsupport::SampleGateOptions()};
    RawClient client(gate.Port());
    ASSERT_TRUE(client.IsConnected());
    // The frames go out as one run of bytes, so the gate must cut them apart by their lengths. One
    // first packet, kRecordedPackets middle ones with the serials 0 to kRecordedPackets - 1 and
    // one last make two more than the record holds.
    Bytes stream = GateMessage(kFirst).Frame();
    for (uint32_t serial = 0; serial < Gate::kRecordedPackets; ++serial) {
        const Bytes frame = GateMessage(kMiddle).Long(serial).Frame();
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    const Bytes last = GateMessage(kLast).Frame();
    stream.insert(stream.end(), last.begin(), last.end());
    client.Send(stream);

    // Packets arrive in order, so once the last has come the others have been through the record
    // too and it can be judged without a further wait. The two that had to go are the first packet
    // and the middle one with serial 0, which leaves serial 1 in front.
    ASSERT_TRUE(gate.WaitForCommand(kLast));
    std::vector<GatePacket> received = gate.Received();
    ASSERT_EQ(received.size(), Gate::kRecordedPackets);
    EXPECT_EQ(received.front().Cmd(), kMiddle);
    EXPECT_EQ(received.front().Long(), 1u) << "the first two left the record";
    EXPECT_EQ(received.back().Cmd(), kLast) << "taken, and still recorded";
    // A wait of 0 looks at what is recorded now. kFirst did arrive but has left the record, so it
    // is not found; the search for kMiddle gives the oldest one still there, serial 1, not the
    // newest.
    EXPECT_FALSE(gate.WaitForCommand(kFirst, 0));
    std::optional<GatePacket> oldest = gate.WaitForCommand(kMiddle, 0);
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->Long(), 1u);
}

TEST(Gate, ASilentGateSendsNothingAndAnAnswerWithoutAQuestionIsAFault)
{
    // With a keep-alive each millisecond, a gate that held back only the messages sent by hand
    // would soon give itself away. With a long interval the empty read at the end would prove
    // little.
    gixgate::GateOptions options = testsupport::SampleGateOptions();
    options.keepAliveMs = 1;
    Gate gate(options);
    RawClient client(gate.Port());
    ASSERT_TRUE(client.IsConnected());
    ASSERT_EQ(GatePacket(client.NextFrame()).Cmd(), 940);
    gate.GoSilent();
    EXPECT_FALSE(gate.Send(GateMessage(515).Long(1)));
    // The gate has not asked the question that command 17 answers, and it notes this as one fault.
    // The wait comes first because the gate handles the packet while the test goes on; Faults read
    // earlier could still be empty. It also shows that a silent gate goes on receiving.
    client.Send(GateMessage(17).Frame());
    ASSERT_TRUE(gate.WaitForCommand(17));
    EXPECT_EQ(gate.Faults().size(), 1u);
    gate.CloseSession();
    EXPECT_TRUE(gate.WaitForSessionEnd());
    EXPECT_TRUE(client.NextFrame().empty()) << "closed without a frame after the silence";
}

// Each script meets fresh options, so the 2000 ms and the sent challenge in the table are the
// defaults. They stand after a script that names no gate settings, which is a valid one, and after
// each refused script. A value of the wrong type or below 0 is refused, not replaced by the
// default, and a script that Lua cannot parse or run is reported in the same way.
TEST(GateWorld, TheScriptOverridesTheSettingsItNames)
{
    testsupport::ScopedWorkDir dir;
    const struct {
        const char* script;
        bool ok;
        uint32_t keepAlive;
        bool challenge;
    } kCases[] = {
        {"gate = { keepalive_ms = 500, challenge = false }", true, 500, false},
        {"x = 1", true, 2000, true},
        {"gate = { keepalive_ms = 'soon' }", false, 2000, true},
        {"gate = { keepalive_ms = -1 }", false, 2000, true},
        {"gate = { challenge = 1 }", false, 2000, true},
        {"gate = 5", false, 2000, true},
        {"gate = {", false, 2000, true},
        {"error('broken world')", false, 2000, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        testsupport::WriteFile("world.lua", c.script);
        gixgate::GateOptions options;
        std::string error;
        EXPECT_EQ(gixgate::LoadGateWorld("world.lua", options, error), c.ok);
        EXPECT_EQ(error.empty(), c.ok);
        EXPECT_EQ(options.keepAliveMs, c.keepAlive);
        EXPECT_EQ(options.sendChallenge, c.challenge);
    }
    gixgate::GateOptions options;
    std::string error;
    EXPECT_FALSE(gixgate::LoadGateWorld("missing.lua", options, error));
    EXPECT_NE(error.find("missing.lua"), std::string::npos);
}

// A broken entry of the world script is named in the error, so that the
// gate's refusal to start says where to mend it; nothing of a broken world
// is taken.
TEST(GateWorld, TheErrorNamesTheBrokenEntry)
{
    testsupport::ScopedWorkDir dir;
    // These pieces hold nothing the loader objects to, so a case built from them stops at the
    // entry under test. A world without a guild is refused, and so is one without a map. The
    // keeper and skills cases therefore carry harbour too, while the ships, kit, booth, forge and
    // trade cases do without a map: the loader finds their fault before it misses the map.
    const std::string marco = "{ name = 'Marco', id = 2001, job = 3, level = 8 }";
    const std::string guild = "guild = { id = 12, name = 'Gulls', password = 'anchor', founded_id = 500 }, ";
    const std::string harbour = "map = { name = 'harbor', sight = { { id = 2003, name = 'Forest Wolf', "
                                "kind = 'monster', x = 1, y = 2 } } }, ";
    const std::string sloop = "ships = { sloop = { name = 'Sloop', record = 301, parts = { 301, 1, 2, 0, 3, 0, 0 }, "
                              "price = 2000, firing_rate = 400, capacity = 24 } }, ";
    const std::string sword = "{ cell = 0, item = 1, count = 1, price = 120, kind = 1";
    // A path ends with a blank, so that a longer one does not pass for it: "world.guild " does not
    // fit an error about world.guild.password. List entries are counted from 1, as in Lua. Some
    // numbers stand just past a limit: gm 256 does not fit a byte, 2^31 is one more than a signed
    // 32-bit number holds, and cell 24 lies outside a bag of 24 cells, which run from 0 to 23.
    // Where two entries clash, the second is named.
    const struct {
        std::string script;
        const char* named;
    } kCases[] = {
        {"gate = { accounts = { sailor = 'helm', cook = 5 } }", "gate.accounts.cook "},
        {"gate = { keepalive_ms = 2.5 }", "gate.keepalive_ms "},
        {"gate = { schedule_ms = -1 }", "gate.schedule_ms "},
        {"gate = { challenge = 'yes' }", "gate.challenge "},
        {"gate = { accounts = { cook = { characters = { { job = 'x' } } } } }", "gate.accounts.cook.characters[1].name "},
        {"gate = { accounts = { cook = { characters = { { name = 'Bo' }, { name = 'Al', level = 0 } } } } }",
         "gate.accounts.cook.characters[2].level "},
        {"gate = { accounts = { cook = { characters = { { name = 'Bo', gm = 256 } } } } }",
         "gate.accounts.cook.characters[1].gm "},
        {"gate = { accounts = { cook = { characters = { name = 'Bo' } } } }", "gate.accounts.cook.characters "},
        {"gate = { accounts = { cook = { password = 'pot', refusal = 70000 } } }", "gate.accounts.cook.refusal "},
        {"gate = { accounts = 'cook' }", "gate.accounts "},
        {"gate = { accounts = { 'helm' } }", "gate.accounts[1] "},
        {"gate = { chat_triggers = { go = 5 } }", "gate.chat_triggers.go "},
        {"gate = { chat_triggers = { go = { { cmd = 517 }, { cmd = 999 } } } }", "gate.chat_triggers.go[2].cmd "},
        {"gate = { chat_triggers = { go = { { text = 'x' } } } }", "gate.chat_triggers.go[1].cmd "},
        {"gate = { chat_triggers = { go = { 'x' } } }", "gate.chat_triggers.go[1] "},
        {"gate = { chat_triggers = { go = { { cmd = 517, value = 2^31 } } } }", "gate.chat_triggers.go[1].value "},
        {"gate = { chat_triggers = { fall = { { cmd = 526, values = { 'x' } } } } }",
         "gate.chat_triggers.fall[1].values "},
        {"gate = { accounts = { cook = { characters = { { name = 'Bo', job = 'Pirate' } } } } }",
         "gate.accounts.cook.characters[1].job "},
        {"gate = { chat_triggers = { hi = { { cmd = 517, text = 'x' }, { cmd = 501, speaker = 'Marcos', "
         "text = 'Ahoy' } } } }",
         "gate.chat_triggers.hi[2].speaker "},
        {"gate = { chat_triggers = { smile = { { cmd = 525, speaker = 'Nobody', value = 3 } } } }",
         "gate.chat_triggers.smile[1].speaker "},
        {"world = 5", "world must be a table"},
        {"gate = { accounts = { cook = 'pot' } } world = { people = { 5 } }", "world.people[1] "},
        {"world = { people = { { id = 1, job = 1, level = 1 } } }", "world.people[1].name "},
        {"world = { people = { " + marco + ", { name = 'Bo', id = 2, job = 1, level = 'high' } } }",
         "world.people[2].level "},
        {"world = { people = { { name = 'Bo', id = 2, job = 1, level = 3, guild = 'captain' } } }",
         "world.people[1].guild "},
        {"world = { people = { { name = 'Bo', id = 2, job = 1, level = 3, role = 'matey' } } }",
         "world.people[1].role "},
        {"world = { people = { Bo = { name = 'Bo', id = 2, job = 1, level = 3 } } }", "world.people "},
        {"world = { people = { " + marco + ", { name = 'Bo', id = 2, job = 1, level = 3, hair = -1 } } }",
         "world.people[2].hair "},
        {"world = { people = { { name = 'Bo', id = 2, job = 1, level = 3, wears = { { slot = 10, item = 1 } } } } }",
         "world.people[1].wears[1].slot "},
        {"world = { people = { { name = 'Bo', id = 2, job = 1, level = 3, wears = { { slot = 0 } } } } }",
         "world.people[1].wears[1].item "},
        {"world = { people = { { name = 'Bo', id = 2, job = 1, level = 3, wears = { { slot = 1, item = 1 }, "
         "{ slot = 1, item = 2 } } } } }",
         "world.people[1].wears[2].slot "},
        {"world = { people = { { name = 'Bo', id = 2, job = 1, level = 3, wears = { { slot = 0, item = 1, "
         "forge_level = 256 } } } } }",
         "world.people[1].wears[1].forge_level "},
        {"world = { people = { { name = 'Bo', id = 2, job = 999, level = 3 } } }", "world.people[1].job 999 "},
        {"world = { people = { " + marco + ", { name = 'Bo', id = 2001, job = 1, level = 3 } } }",
         "world.people[2] has the name or the id "},
        {"world = { people = { " + marco + " } }", "world.guild "},
        {"world = { guild = { id = 12, name = 'Gulls' } }", "world.guild.password "},
        {"world = { guild = { id = 12, name = 'Gulls', password = '', founded_id = 500 } }", "world.guild.password "},
        {"world = { guild = { id = 12, name = 'Gulls', motto = 'Fair winds', password = 'anchor', founded_id = 500 } }",
         "world.guild.motto "},
        {"world = { guild = { id = 12, name = 'Gulls', motto = 'Aye!', password = 'anchor', founded_id = 500 } }",
         "world.guild.motto "},
        {"world = { guild = { id = 12, name = 'Gulls', password = 'anchor' } }", "world.guild.founded_id "},
        {"world = { guild = { id = 12, name = 'Gulls', password = 'anchor', founded_id = 500, others = { { id = 101 } } } }",
         "world.guild.others[1].name "},
        {"world = { " + guild + "}", "world.map "},
        {"world = { " + guild + "map = { start = { x = 1, y = 2 } } }", "world.map.name "},
        {"world = { " + guild + "map = { name = 'harbor', start = { x = 1 } } }", "world.map.start.y "},
        {"world = { " + guild + "map = { name = 'harbor', sight = { 5 } } }", "world.map.sight[1] "},
        {"world = { " + guild + "map = { name = 'harbor', sight = { { person = 'Marco', x = 1, y = 2 } } } }",
         "world.map.sight[1].person "},
        {"world = { people = { " + marco + " }, " + guild +
             "map = { name = 'harbor', sight = { { person = 'Marco', y = 2 } } } }",
         "world.map.sight[1].x "},
        {"world = { " + guild + "map = { name = 'harbor', ground = { { id = 951, x = 1, y = 2 } } } }",
         "world.map.ground[1].item "},
        {"world = { " + guild + harbour + "keeper = 5 }", "world.keeper "},
        {"world = { " + guild + harbour + "keeper = { functions = { { text = 'Shop', opens = 'bazaar' } } } }",
         "world.keeper.functions[1].opens "},
        {"world = { " + guild + harbour + "keeper = { missions = { { id = 1, name = 'Bo' } } } }",
         "world.keeper.missions[1].role "},
        {"world = { " + guild + harbour + "keeper = { missions = { { id = 1, role = 'story', " +
             "name = 'Wolves at the Edge of Town' } } } }",
         "world.keeper.missions[1].name "},
        {"world = { " + guild + harbour + "keeper = { missions = { { id = 1, role = 'delivery', name = 'Bo' } } } }",
         "world.keeper.missions[1].carries "},
        {"world = { " + guild + harbour + "keeper = { missions = { { id = 3, role = 'hunt', name = 'Hunt', " +
             "needs = { { monster = 'Sea Serpent', count = 1 } } } } } }",
         "world.keeper.missions[1].needs[1].monster "},
        {"world = { " + guild + harbour + "keeper = { missions = { { id = 3, role = 'hunt', name = 'Hunt', " +
             "needs = { { item = 2, count = 1 } } } } } }",
         "world.keeper.missions[1].needs "},
        {"world = { " + guild + harbour + "keeper = { missions = { { id = 2, role = 'errand', name = 'Apples', " +
             "needs = { { item = 2 } } } } } }",
         "world.keeper.missions[1].needs[1].count "},
        {"world = { " + guild + harbour + "keeper = { missions = { { id = 5, role = 'story', name = 'Song', " +
             "rewards = { { money = 5, fame = 1 } } } } } }",
         "world.keeper.missions[1].rewards[1] "},
        {"world = { " + guild + harbour + "keeper = { missions = { { id = 5, role = 'story', name = 'A' }, " +
             "{ id = 5, role = 'story', name = 'B' } } } }",
         "world.keeper.missions[2] has the id "},
        {"world = { " + guild + harbour + "keeper = { shop = { goods = { { page = 4, item = 1 } } } } }",
         "world.keeper.shop.goods[1].page "},
        {"world = { " + guild + harbour + "keeper = { shop = { prices = { { item = 1, price = 5 }, " +
             "{ item = 1, price = 6 } } } } }",
         "world.keeper.shop.prices[2] "},
        {"world = { " + guild + harbour + "keeper = { market = { buys = { { item = 3, price = 40 } } } } }",
         "world.keeper.market.buys[1].amount "},
        {"world = { " + guild + harbour + "keeper = { no_room = { reward = 5 } } }", "world.keeper.no_room.reward "},
        {"world = { " + guild + harbour + "keeper = { welcome = 5 } }", "world.keeper.welcome "},
        {"world = { " + guild + harbour + "keeper = {}, shore_friends_of = { 5 } }", "world.shore_friends_of "},
        {"world = { " + guild + harbour + "keeper = {}, team_fight_rivals = 'Bosun' }", "world.team_fight_rivals "},
        {"world = { guild = { id = 12, name = 'Gulls', password = 'anchor', crew = {}, founded_id = 500 } }",
         "world.guild.crew "},
        {"world = { " + guild + "map = { name = 'harbor', sight = { { id = 5, name = 'Tern', x = 1, y = 2, "
                                "ship = true, cargo = { { count = 5 } } } } } }",
         "world.map.sight[1].cargo[1].item "},
        {"world = { " + guild + "map = { name = 'harbor', sight = { { id = 5, name = 'Wolf', kind = 'monster', x = 1, "
                                "y = 2, drop = { id = 950 } } } } }",
         "world.map.sight[1].drop.item "},
        {"world = { " + guild + "ships = 5 }", "world.ships must be a table"},
        {"world = { " + guild + "ships = { sloop = { record = 301 } } }", "world.ships.sloop.name "},
        {"world = { " + guild + "ships = { sloop = { name = 'Sloop', record = 301, parts = { 301, 1 } } } }",
         "world.ships.sloop.parts "},
        {"world = { " + guild + "ships = { sloop = { name = 'Sloop', record = 301, parts = { 301, 1, 2, 0, 3, 0, 0 "
                                "}, price = 2000, capacity = 24 } } }",
         "world.ships.sloop.firing_rate "},
        {"world = { " + guild + "ships = { sloop = { name = 'Sloop', record = 301, parts = { 301, 1, 2, 0, 3, 0, 0 "
                                "}, price = 2000, firing_rate = 400, capacity = 24, heads = { { model = 2001 } } } } }",
         "world.ships.sloop.heads[1].name "},
        {"world = { " + guild + "kit = { bag_cells = 24, bag = { { cell = 24, item = 1 } } } }", "world.kit.bag[1].cell "},
        {"world = { " + guild + "kit = { bag_cells = 24, bag = { { cell = 0, item = 'sword' } } } }",
         "world.kit.bag[1].item "},
        {"world = { " + guild + "kit = { bag_cells = 24, bag = { { cell = 3, item = 1 }, { cell = 3, item = 2 } } } }",
         "world.kit.bag[2].cell "},
        {"world = { " + guild + "kit = { bag_cells = 24, hold = { { cell = 0, item = 3501 } } } }",
         "world.kit.hold "},
        {"world = { " + guild + sloop + "kit = { hold = { { cell = 0, item = 3501 } } } }", "world.kit.bag_cells "},
        {"world = { " + guild + "booth = { " + sword + ", ship = 'Gull' } } }", "world.booth[1].ship "},
        {"world = { " + guild + "booth = { " + sword + ", attrs = { { id = 1, value = 5 } } } } }",
         "world.booth[1].attrs "},
        {"world = { " + guild + "booth = { " + sword + ", attrs = { { id = 1 } } } } }", "world.booth[1].attrs[1].value "},
        {"world = { " + guild + "booth = { { cell = 0, item = 1, price = 120, kind = 1 } } }", "world.booth[1].count "},
        {"world = { " + guild + "forge = { cost = -1 } }", "world.forge.cost "},
        {"world = { " + guild + "trade = { goods = { { ship = 'Gull' } } } }", "world.trade.goods[1].item "},
        {"world = { " + guild + "trade = { money = -5 } }", "world.trade.money "},
        {"world = { " + guild + harbour + "skills = { known = { { id = 1 } } } }", "world.skills.known[1].level "},
        {"world = { " + guild + harbour + "skills = { known = { { id = 1, level = 1 } }, shortcuts = { { slot = 0, item = 2 } } } }",
         "world.skills.shortcuts[1].item "},
        {"world = { " + guild + harbour + "skills = { shortcuts = { { slot = 0, skill = 3 } } } }",
         "world.skills.shortcuts[1].skill "},
        {"world = { " + guild + harbour + "skills = { known = { { id = 3, level = 1 } }, shortcuts = { { slot = 36, skill = 3 } } } }",
         "world.skills.shortcuts[1].slot "},
        {"world = { " + guild + harbour + "skills = { known = { { id = 3, level = 1 } }, shortcuts = { { slot = 0, skill = 3, "
                                "life_skill = 3 } } } }",
         "world.skills.shortcuts[1] "},
        {"world = { " + guild + harbour + "skills = { known = { { id = 3, level = 1 } }, shortcuts = { { slot = 0, skill = 3 }, "
                                "{ slot = 0, life_skill = 3 } } } }",
         "world.skills.shortcuts[2].slot "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        testsupport::WriteFile("world.lua", c.script);
        gixgate::GateOptions options;
        std::string error;
        EXPECT_FALSE(gixgate::LoadGateWorld("world.lua", options, error));
        // Searching backwards from position 0 can match at the very start alone, so this asks
        // whether the error begins with the path. The same path later in the text does not count.
        EXPECT_EQ(error.rfind(c.named, 0), 0u) << error;
        // Loading is all or nothing. The case with the account cook = 'pot' and a broken people
        // list shows it best: the account itself is in order, yet it must not be taken, because
        // the world table after it is refused.
        EXPECT_TRUE(options.accounts.empty() && options.people.empty() && options.map.others.empty());
        EXPECT_TRUE(options.wares.sloop.name.empty() && options.wares.kit.bag.empty() && options.wares.booth.empty());
    }
}

namespace {

// The facts of the sample world with one text of world.lua replaced: the
// copy is written into the test's work folder and its world table alone
// read. A text the script does not hold, or a copy that does not load,
// fails the test.
gixgate::GateOptions WorldWith(const std::string& text, const std::string& replacement)
{
    // The sample is read from the source folder, but the copy goes into the current one. A caller
    // must therefore hold a ScopedWorkDir before it calls, or world.lua is written wherever the
    // test binary was started.
    std::string world = testsupport::ReadFile(GIX_SOURCE_DIR + "/tools/gate/world.lua");
    gixgate::GateOptions options;
    // The first match is replaced and no other. A caller has to pass a text long enough to belong
    // to one entry, as the tests do by adding an id or a role; otherwise the change lands in
    // someone else's row and the fact under test stays as it was.
    const size_t at = world.find(text);
    if (at == std::string::npos) {
        // ADD_FAILURE marks the test as failed but does not leave the function, and a fatal ASSERT
        // cannot be used where a value is returned. So the default options go back, and the caller
        // carries on with them in a test that has already failed.
        ADD_FAILURE() << "world.lua holds " << text;
        return options;
    }
    world.replace(at, text.size(), replacement);
    testsupport::WriteFile("world.lua", world);
    std::string error;
    EXPECT_TRUE(gixgate::LoadGateWorldFacts("world.lua", options, error)) << error;
    return options;
}

} // namespace

// The gate answers with the facts of the world script: a copy of the sample
// world with the mate's level changed brings that level in the team fight
// challenge of the team he makes with the player.
TEST(GateWorld, TheWorldsFactsReachTheGatesAnswers)
{
    testsupport::ScopedWorkDir dir;
    const gixgate::GateOptions options = WorldWith("name = \"Marlin\", id = 9002, job = 3, level = 12,",
                                                   "name = \"Marlin\", id = 9002, job = 3, level = 33,");
    EXPECT_EQ(options.scheduleMs, gixgate::GateOptions{}.scheduleMs) << "the gate's own settings stay";

    Gate gate(options);
    // The challenge names the members of the player's team, so the team has to exist first;
    // without this step Marlin would have no place in the answer.
    ASSERT_FALSE(gatetest::Handle(gate, GateMessage(CMD_CP_TEAM_INVITE).String("Marlin")).empty())
        << "Marlin joins the team";
    const std::vector<GatePacket> replies = gatetest::Handle(gate, GateMessage(CMD_CS_PLAYER_MENU_ACTION).Byte(1));
    ASSERT_EQ(replies.size(), 1u);
    GatePacket challenge = replies.front();
    ASSERT_EQ(challenge.Cmd(), CMD_SC_TEAM_PK_INVITE);
    // No character plays and the accounts' characters stay out: only the
    // world table was read.
    EXPECT_EQ(challenge.String(), "Marlin");
    // A member's fields come as name, level and job. The 33 is the replaced level, where the
    // sample says 12, and the job is sent as the name belonging to the script's number 3.
    EXPECT_EQ(challenge.Byte(), 33);
    EXPECT_EQ(challenge.String(), "Sailor");
}

// Who in sight wears the guild's line follows his place among the people:
// Marco, a member of the player's guild, wears it; made an applicant, not.
TEST(GateWorld, APersonInSightWearsTheGuildLineOfAMember)
{
    testsupport::ScopedWorkDir dir;
    // Someone outside the guild has the id 0 and an empty name, which is the same pair this
    // returns when Marco is not found. The failure added there keeps a vanished Marco from passing
    // as an applicant.
    const auto marcosGuild = [](const gixgate::GateOptions& options) {
        for (const gixgate::GateActor& actor : options.map.others)
            if (actor.name == "Marco")
                return std::make_pair(actor.guildId, actor.guildName);
        ADD_FAILURE() << "Marco is in sight";
        return std::make_pair(uint32_t{0}, std::string());
    };
    EXPECT_EQ(marcosGuild(testsupport::SampleWorldFacts()),
              std::make_pair(testsupport::SampleGuilds().own.id, testsupport::SampleGuilds().own.name));
    EXPECT_EQ(marcosGuild(WorldWith("guild = \"member\", online = true, role = \"booth keeper\"",
                                    "guild = \"applicant\", online = true, role = \"booth keeper\"")),
              std::make_pair(uint32_t{0}, std::string()));
}

// The fast bar's item shortcut holds the cell of the kit's bag where the
// item lies, wherever world.lua puts it.
TEST(GateWorld, TheFastBarFindsItsItemInTheKitsBag)
{
    testsupport::ScopedWorkDir dir;
    // A shortcut's gridId is a bag cell only if its type says so; for another type the bag must
    // not be asked with it. The 0 returned then differs from the apple's id, so the comparison
    // fails too.
    const auto applesShortcut = [](const gixgate::GateOptions& options) {
        const gixgate::GateShortcut& first = options.map.shortcuts[0];
        EXPECT_EQ(first.type, gixgate::kShortcutBagCell);
        return first.type == gixgate::kShortcutBagCell ? options.wares.kit.bag.at(first.gridId).id : int16_t{0};
    };
    const int16_t kApple = 2;
    EXPECT_EQ(applesShortcut(testsupport::SampleWorldFacts()), kApple);
    // The script's shortcut names the item, and the loader looks up the cell where the kit holds
    // it. The apples move from cell 1 to cell 7 while the shortcut's own line is unchanged, yet
    // gridId must follow to 7. The second check goes the other way, from the cell back to the
    // item.
    const gixgate::GateOptions moved = WorldWith("{ cell = 1, item = 2,", "{ cell = 7, item = 2,");
    EXPECT_EQ(moved.map.shortcuts[0].gridId, 7);
    EXPECT_EQ(applesShortcut(moved), kApple);
}

// Marco's side of a trade is world.lua's: a copy of the sample world with
// other goods and money brings them when the trade opens.
TEST(GateWorld, MarcosSideOfATradeIsTheWorlds)
{
    testsupport::ScopedWorkDir dir;
    const gixgate::GateOptions options =
        WorldWith("money = 1234567,\n    goods = {\n      { item = 1 },", "money = 99,\n    goods = {\n      { item = 3 },");
    Gate gate(options);
    const uint32_t marco = testsupport::SampleBoothKeeper().id;
    std::vector<int16_t> items;
    uint32_t money = 0;
    // Opening the trade brings several replies, each with a sub-command as its first field. The
    // goods and the money are picked out by it and the rest is passed over. Both give the owner's
    // id next; then the money has its amount, and an item the kind of operation and the item id.
    // The reads must keep this order.
    for (GatePacket reply : gatetest::Handle(gate, GateMessage(CMD_CS_TRADE_REQUEST).Byte(0).Long(marco))) {
        const uint16_t sub = reply.Short();
        if (sub != CMD_SC_TRADE_ITEM && sub != CMD_SC_TRADE_MONEY)
            continue;
        EXPECT_EQ(reply.Long(), marco);
        if (sub == CMD_SC_TRADE_MONEY)
            money = reply.Long();
        else if (reply.Byte() == gixgate::kOperationAdd)
            items.push_back(static_cast<int16_t>(reply.Short()));
    }
    // Item 3 comes from the replaced line, the second from the part of the sample left as it was.
    // The list is compared as a whole, so a third ware or another order fails as well.
    EXPECT_EQ(items, (std::vector<int16_t>{3, testsupport::SampleTrade().goods.at(1).itemId}));
    EXPECT_EQ(money, 99u);
}

// The keeper answers with the facts of the world script: a copy of the
// sample world with the sword's price raised pays half that price for it.
TEST(GateWorld, TheKeepersFactsReachHisAnswers)
{
    testsupport::ScopedWorkDir dir;
    const gixgate::GateOptions options = WorldWith("{ item = 1, price = 120 }", "{ item = 1, price = 170 }");

    Gate gate(options);
    const gixgate::GatePlay play = gixgate::InstallPlay(gate, options.map);
    play.bag->Enter("Marin", options.map.boatWorldId);
    // The sword is searched for, so moving it in world.lua does not break the test. If no cell
    // holds it, the loop ends at kDefaultCells and the assertion stops the test before a cell
    // outside the bag is offered for sale.
    int cell = 0;
    while (cell < gixgate::GateBag::kDefaultCells && play.bag->Item(options.map.playerWorldId, cell).id != 1)
        ++cell;
    ASSERT_LT(cell, gixgate::GateBag::kDefaultCells) << "the kit's sword";
    const uint32_t before = play.bag->Money();
    // The shop buys the sword back at half its price.
    gatetest::Handle(gate, GateMessage(CMD_CS_NPC_ITEM).Long(2002).Short(309).Byte(0).Byte(cell).Byte(1));
    // Half of the raised price of 170 is 85. The sample's price of 120 would have brought 60, so
    // this sum shows that the changed script was used. The balance before the sale is subtracted,
    // as the kit may bring money of its own.
    EXPECT_EQ(play.bag->Money(), before + 85);
}

// The wares of the world script reach the gate's answers: in a copy of the
// sample world whose kit brings money and whose forge asks more, the new
// character buys the booth's licence it could not pay before, and the
// forge names its new cost.
TEST(GateWorld, TheWorldsWaresReachTheGatesAnswers)
{
    testsupport::ScopedWorkDir dir;
    // The script runs the sample with dofile and then sets two of its fields, which keeps the
    // other facts of the world. The gate table is made anew, so cook is the account to log in
    // with. LoadGateWorld is needed here, because WorldWith reads the world table alone and would
    // leave no account.
    testsupport::WriteFile("world.lua", "dofile('" + GIX_SOURCE_DIR +
                                            "/tools/gate/world.lua') world.kit.money = 8000 world.forge.cost = 750 "
                                            "gate = { accounts = { cook = { password = 'pot', characters = { "
                                            "{ name = 'Bo' } } } } }");
    gixgate::GateOptions options;
    std::string error;
    ASSERT_TRUE(gixgate::LoadGateWorld("world.lua", options, error)) << error;
    Gate gate(options);
    gixgate::InstallPlay(gate, options.map);
    RawClient client(gate.Port());
    ASSERT_TRUE(gatetest::LogInAndPlay(client, gate, "cook", "pot", "Bo"));
    const auto answer = [&client](uint16_t cmd) {
        GatePacket frame(client.NextFrame());
        while (frame.Cmd() != cmd && frame.Cmd() != 0)
            frame = GatePacket(client.NextFrame());
        return frame;
    };
    ASSERT_EQ(answer(CMD_SC_ENTER_MAP).Cmd(), CMD_SC_ENTER_MAP);

    // The licence of the booth's fourth cell costs 8000.
    constexpr uint8_t kLicenceCell = 3;
    const uint32_t keeper = testsupport::SampleBoothKeeper().id;
    // Cells are counted from 0, so 3 is the fourth. The kit's 8000 is exactly the price of the
    // licence: the purchase succeeds only if the whole sum set in the script has reached the bag.
    client.Send(GateMessage(CMD_CS_BOOTH_BUY).Long(keeper).Byte(kLicenceCell).Byte(1).Frame());
    GatePacket sold = answer(CMD_SC_BOOTH_UPDATE);
    ASSERT_EQ(sold.Cmd(), CMD_SC_BOOTH_UPDATE) << "the kit's money pays for the licence";
    EXPECT_EQ(sold.Long(), keeper);
    EXPECT_EQ(sold.Byte(), kLicenceCell);

    constexpr uint8_t kForge = 1;
    client.Send(GateMessage(CMD_CS_FORGE_ITEMS).Byte(1).Byte(kForge).Frame());
    GatePacket question = answer(CMD_SC_FORGE_RESULT);
    ASSERT_EQ(question.Cmd(), CMD_SC_FORGE_RESULT);
    EXPECT_EQ(question.Byte(), kForge);
    EXPECT_EQ(question.Long(), 750u);
}

// The options start with one account, old, which tells the outcomes apart. A good script replaces
// the accounts as a whole: two names give 2, and an empty table gives 0, not 1. A refused script
// leaves them alone, so the count stays at 1. Where the single account cook is accepted, the 1 is
// cook in the place of old.
TEST(GateWorld, ReadsTheAccountsOfTheWebServices)
{
    testsupport::ScopedWorkDir dir;
    const struct {
        const char* script;
        bool ok;
        size_t accounts;
    } kCases[] = {
        {"gate = { accounts = { sailor = 'helm', cook = 'pot' } }", true, 2},
        {"gate = { accounts = {} }", true, 0},
        {"gate = { accounts = { 'helm' } }", false, 1},
        {"gate = { accounts = { sailor = 5 } }", false, 1},
        {"gate = { accounts = 'sailor' }", false, 1},
        {"gate = { accounts = { cook = { password = 'pot', cipher_level = 1, refusal = 1006 } } }", true, 1},
        {"gate = { accounts = { cook = { password = 'pot', cipher_level = -1 } } }", false, 1},
        {"gate = { accounts = { cook = { characters = { { job = 'x' } } } } }", false, 1},
        {"gate = { accounts = { cook = { characters = { { name = 'Bo', type = 1.5 } } } } }", false, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        testsupport::WriteFile("world.lua", c.script);
        gixgate::GateOptions options;
        options.accounts = {{"old", "one"}};
        std::string error;
        EXPECT_EQ(gixgate::LoadGateWorld("world.lua", options, error), c.ok);
        EXPECT_EQ(options.accounts.size(), c.accounts);
    }
    gixgate::GateOptions options;
    std::string error;
    ASSERT_TRUE(gixgate::LoadGateWorld(GIX_SOURCE_DIR + "/tools/gate/world.lua", options, error)) << error;
    EXPECT_EQ(options.accounts.count("sailor"), 1u) << "the sample world has an account";

    testsupport::WriteFile("world.lua", "gate = { accounts = { cook = { password = 'pot', second_password = '123456', "
                                        "cipher_level = 1, refusal = 1006, characters = { { name = 'Bo', "
                                        "level = 7, type = 3, hair = 2291 } } } } }");
    ASSERT_TRUE(gixgate::LoadGateWorld("world.lua", options, error)) << error;
    const gixgate::GateAccount& cook = options.accounts.at("cook");
    EXPECT_EQ(cook.password, "pot");
    // The loader turns the second password into the upper-case hex of its MD5. The first password,
    // checked above, stays as the script has it.
    EXPECT_EQ(cook.doublePwdDigest, "E1DB6F0379E148A24BE84916D1457BD0") << "the second password's digest";
    EXPECT_EQ(cook.cipherLevel, 1);
    EXPECT_EQ(cook.refusal, 1006);
    ASSERT_EQ(cook.characters.size(), 1u);
    EXPECT_EQ(cook.characters[0].name, "Bo");
    EXPECT_EQ(cook.characters[0].level, 7);
    EXPECT_EQ(cook.characters[0].look, gixgate::MakeGateLook(3, 2291));
}

// The job a character enters with is the one its account names, by its
// number in the game's job table; without one it is an Explorer.
TEST(GateWorld, TheEntryGivesTheJobTheAccountNames)
{
    testsupport::ScopedWorkDir dir;
    testsupport::WriteFile("world.lua", "gate = { accounts = { cook = { password = 'pot', characters = { "
                                        "{ name = 'Bo', job = 'Sailor' }, { name = 'Di' } } } } }");
    const struct {
        const char* character;
        int32_t job;
    } kCases[] = {{"Bo", 3}, {"Di", 4}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.character);
        gixgate::GateOptions options;
        std::string error;
        ASSERT_TRUE(gixgate::LoadGateWorld("world.lua", options, error)) << error;
        Gate gate(options);
        RawClient client(gate.Port());
        ASSERT_TRUE(gatetest::LogInAndPlay(client, gate, "cook", "pot", c.character));
        // Stays empty when no message with a job comes, so that case fails and is not mistaken for
        // a job numbered 0.
        std::optional<int32_t> job;
        for (GatePacket frame(client.NextFrame()); !job && frame.Cmd() != 0; frame = GatePacket(client.NextFrame())) {
            // The right-hand side is evaluated for a 509 alone, so the id is taken only from a
            // packet that begins with it. Attributes of anyone but the player are passed over.
            if (frame.Cmd() != 509 || frame.Long() != options.map.playerWorldId)
                continue;
            frame.Byte();
            // The message gives the number of attributes and then pairs, one byte for the kind and
            // four for the value. Each pair has to be read even if it is not the job, or the next
            // would start in the wrong place. IsShort ends the loop when the count promises more
            // than the packet holds.
            for (uint16_t n = frame.Short(); n > 0 && !frame.IsShort(); --n) {
                const uint8_t attr = frame.Byte();
                const int32_t value = static_cast<int32_t>(frame.Long());
                if (attr == gixgate::kAttrJob)
                    job = value;
            }
        }
        EXPECT_EQ(job, c.job);
    }
}

// The guild roster's own row names the job the playing character's account
// gives it, as the entry does.
TEST(GateWorld, TheGuildRosterGivesThePlayerTheJobTheAccountNames)
{
    testsupport::ScopedWorkDir dir;
    // Bo becomes the guild's leader in the world table, while his job stands in the gate table
    // alone. A right row in the roster thus needs both.
    testsupport::WriteFile("world.lua", "dofile('" + GIX_SOURCE_DIR +
                                            "/tools/gate/world.lua') world.guild.leader = 'Bo' "
                                            "gate = { accounts = { cook = { password = 'pot', "
                                            "characters = { { name = 'Bo', job = 'Sailor' } } } } }");
    gixgate::GateOptions options;
    std::string error;
    ASSERT_TRUE(gixgate::LoadGateWorld("world.lua", options, error)) << error;
    Gate gate(options);
    RawClient client(gate.Port());
    ASSERT_TRUE(gatetest::LogInAndPlay(client, gate, "cook", "pot", "Bo"));
    for (GatePacket frame(client.NextFrame()); frame.Cmd() != 0; frame = GatePacket(client.NextFrame())) {
        // The byte behind the command has to be 1 for the roster. Comparing it takes it from the
        // packet, so the reads below start at the field after it; for another command it is not
        // read at all.
        if (frame.Cmd() != CMD_PC_REFRESH_LISTS || frame.Byte() != 1)
            continue;
        // Skips what stands before the first row's name: a long, a string, a long, a byte and the
        // member's id. Between the name and the job one more string is passed over.
        frame.Long();
        frame.String();
        frame.Long();
        frame.Byte();
        frame.Long();
        EXPECT_EQ(frame.String(), "Bo");
        frame.String();
        EXPECT_EQ(frame.String(), "Sailor");
        return;
    }
    // Reached when the frames run out. The checks stand inside the loop, so without this line the
    // test would pass although it had compared nothing.
    ADD_FAILURE() << "no roster came";
}

// The path comes back without its leading slash and with its escapes resolved, %41 as A and %20 as
// a blank. Refused are a method other than GET, an escape cut off or with letters that are no hex
// digits, and a line without the HTTP version. An empty value, as in digest=, and a name without a
// value, as in x, do not spoil the query.
TEST(GateWeb, ReadsTheRequestLineOfAGet)
{
    const struct {
        const char* head;
        bool ok;
        const char* path;
        const char* value;
    } kCases[] = {
        {"GET /krv/login?account=a%20b&digest=&x HTTP/1.1\r\nHost: h\r\n\r\n", true, "krv/login", "a b"},
        {"GET /%41 HTTP/1.0\r\n\r\n", true, "A", ""},
        {"GET / HTTP/1.1\r\n\r\n", true, "", ""},
        {"POST /krv/login HTTP/1.1\r\n\r\n", false, "", ""},
        {"GET /krv/login?account=%4 HTTP/1.1\r\n\r\n", false, "", ""},
        {"GET /krv/login?account=%zz HTTP/1.1\r\n\r\n", false, "", ""},
        {"GET /a%", false, "", ""},
        {"GET /krv/login\r\n\r\n", false, "", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.head);
        gixgate::WebRequest request;
        ASSERT_EQ(gixgate::ParseWebRequest(c.head, request), c.ok);
        // Holds for refused requests too: their path must still be empty, so no half-read text is
        // left in the request.
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(c.ok ? request.query["account"] : "", c.value);
    }
    // A damaged copy of the first head may be refused or read; either is right. What must hold for
    // each one that is read is that its path ends before the question mark, since the rest belongs
    // to the query.
    testsupport::ForEachDamagedCopy(kCases[0].head, [](std::string_view head) {
        gixgate::WebRequest request;
        if (gixgate::ParseWebRequest(std::string(head), request)) {
            EXPECT_EQ(request.path.find('?'), std::string::npos);
        }
    });
}

// The friends on shore: a shore player is added at once, described and
// deleted; a request about anyone else goes on to the group service.
TEST(GateSocial, AnswersFriendRequestsForShorePlayers)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    RawClient client(gate.Port());
    ASSERT_TRUE(client.IsConnected());
    // The greeting is taken off first, because the frames below are read strictly in turn without
    // searching for a command. One frame too many, or another order, shifts the rest and fails the
    // test.
    ASSERT_EQ(GatePacket(client.NextFrame()).Cmd(), 940);

    // Adding Tern brings two frames with the same command, told apart by their first byte: 2 for
    // the friend added and 4 for online; further down 3 stands for deleted. The id 9013 in the
    // first is what the request to delete must use, as it carries no name.
    client.Send(GateMessage(6011).String("Tern").Frame());
    GatePacket added(client.NextFrame());
    EXPECT_EQ(added.Cmd(), 5012);
    EXPECT_EQ(added.Byte(), 2);
    added.String();
    EXPECT_EQ(added.Long(), 9013u);
    EXPECT_EQ(added.String(), "Tern");
    GatePacket online(client.NextFrame());
    EXPECT_EQ(online.Cmd(), 5012);
    EXPECT_EQ(online.Byte(), 4) << "Tern, whose ship trades at sea, is online";
    EXPECT_EQ(online.Long(), 9013u);

    client.Send(GateMessage(6016).Long(9011).Frame());
    GatePacket info(client.NextFrame());
    EXPECT_EQ(info.Cmd(), 5016);
    EXPECT_EQ(info.Long(), 9011u);
    EXPECT_EQ(info.String(), "Gone fishing");

    client.Send(GateMessage(6014).Long(9013).Frame());
    GatePacket removed(client.NextFrame());
    EXPECT_EQ(removed.Cmd(), 5012);
    EXPECT_EQ(removed.Byte(), 3);
    EXPECT_EQ(removed.Long(), 9013u);

    client.Send(GateMessage(6011).String("Nobody").Frame());
    EXPECT_EQ(GatePacket(client.NextFrame()).Cmd(), 5013) << "the group service refuses a stranger";
}

// A friend's details are the person's facts, whoever answers for him: the
// mate, the deckhand, a friend on shore offline and an applicant to the
// guild, whose details name no guild.
TEST(GateSocial, AFriendsDetailsAreThePersonsFacts)
{
    Gate gate{testsupport::SampleGateOptions()};
    // The expected values are looked up by name in the sample, so they follow world.lua when a
    // motto or a level changes there. One gate serves the four names, so a question must not
    // disturb the next.
    for (const char* name : {"Marlin", "Coral", "Gull", "Puffin"}) {
        SCOPED_TRACE(name);
        const gixgate::GatePerson& person = testsupport::SamplePersonNamed(name);
        const std::vector<GatePacket> replies =
            gatetest::Handle(gate, GateMessage(CMD_CP_FRIEND_QUERY_INFO).Long(person.id));
        ASSERT_EQ(replies.size(), 1u);
        GatePacket info = replies.front();
        EXPECT_EQ(info.Cmd(), CMD_PC_FRIEND_INFO);
        EXPECT_EQ(info.Long(), person.id);
        EXPECT_EQ(info.String(), person.motto);
        EXPECT_EQ(info.Short(), person.icon);
        EXPECT_EQ(info.Short(), person.level);
        EXPECT_EQ(info.String(), testsupport::SampleJobNameOf(name));
        // Membership alone puts the guild's name into the answer. For an applicant the field is
        // still sent, as an empty string; if it were left out, the read would run past the end and
        // IsShort would tell.
        const bool member = person.guild == gixgate::GateGuildRole::kMember;
        EXPECT_EQ(info.String(), member ? testsupport::SampleGuilds().own.name : std::string());
        EXPECT_FALSE(info.IsShort());
    }
}

// A private line or a private chat reaches only a person who is online: for
// one of the world's people who is offline (a friend on shore, a guildmate)
// the gate says so in a system line, and refuses the chat by his name; a
// chat with several is refused by the first of them who is offline.
TEST(GateSocial, ALineOrAChatForSomeoneOfflineIsAnsweredThatHeIsNotOnline)
{
    Gate gate{testsupport::SampleGateOptions()};
    const auto notOnline = [](GatePacket line, const std::string& name) {
        EXPECT_EQ(line.Cmd(), CMD_SC_SYSTEM_TEXT);
        EXPECT_EQ(line.String(), name + " is not online");
        EXPECT_FALSE(line.IsShort());
    };
    for (const char* name : {"Gull", "Wren", "Petrel"}) {
        SCOPED_TRACE(name);
        const std::vector<GatePacket> replies =
            gatetest::Handle(gate, GateMessage(CMD_CP_PRIVATE_SAY).String(name).String("ahoy"));
        ASSERT_EQ(replies.size(), 1u) << "no copy of a line that reached no one";
        notOnline(replies[0], name);
    }
    // Nobody is not among the world's people, so the gate does not report him as offline. The line
    // is treated like one to Marlin or Tern, who are online, and the copy comes back.
    for (const char* name : {"Marlin", "Tern", "Nobody"}) {
        SCOPED_TRACE(name);
        const std::vector<GatePacket> replies =
            gatetest::Handle(gate, GateMessage(CMD_CP_PRIVATE_SAY).String(name).String("ahoy"));
        ASSERT_FALSE(replies.empty());
        EXPECT_EQ(replies[0].Cmd(), CMD_PC_PRIVATE_SAY) << "the sender's own copy";
    }

    // Marlin is online, so in the second chat the refusal falls on Wren. In the third Wren and
    // Gull are both offline, and the order of the names in the request decides. An empty refused
    // stands for a chat that is made.
    const struct {
        std::vector<std::string> names;
        std::string refused;
    } kChats[] = {
        {{"Gull"}, "Gull"}, {{"Marlin", "Wren"}, "Wren"}, {{"Wren", "Gull"}, "Wren"}, {{"Coral"}, ""}};
    for (const auto& chat : kChats) {
        SCOPED_TRACE(chat.names.front());
        GateMessage create(CMD_CP_CHAT_SESSION_CREATE);
        create.Byte(static_cast<uint8_t>(chat.names.size()));
        for (const std::string& name : chat.names)
            create.String(name);
        std::vector<GatePacket> replies = gatetest::Handle(gate, create);
        ASSERT_FALSE(replies.empty());
        EXPECT_EQ(replies[0].Cmd(), CMD_PC_CHAT_SESSION_CREATE);
        // The same command answers both ways. A session id other than 0 means that the chat
        // exists; 0 means that it was refused, and then the name of the one who is offline follows
        // in the packet and a system line comes after it.
        if (chat.refused.empty()) {
            EXPECT_NE(replies[0].Long(), 0u) << "the deckhand is online: the chat is made";
            continue;
        }
        ASSERT_EQ(replies.size(), 2u);
        EXPECT_EQ(replies[0].Long(), 0u);
        EXPECT_EQ(replies[0].String(), chat.refused);
        notOnline(replies[1], chat.refused);
    }
}

namespace {

// The sample's accounts of the team fight: Anna's, with the rivals'
// characters, and Marin's.
gixgate::GateOptions TeamFightOptions()
{
    // The text given to GateAccount is the password. It equals the name under which the account is
    // stored below, which is why the tests log in with the same word twice.
    gixgate::GateOptions options = testsupport::SampleGateOptions();
    gixgate::GateAccount captain("captain");
    captain.characters.push_back({"Anna", "Explorer", 10, gixgate::MakeGateLook(1, 2000)});
    captain.characters.push_back({"Bosun", "Sailor", 13, gixgate::MakeGateLook(2, 2062)});
    // Level 300 does not fit the single byte the challenge has for a level. The expected side
    // shows 255, the largest a byte can hold, and not 300 - 256 = 44, which cutting off the upper
    // bits would give.
    captain.characters.push_back({"Admiral", "Captain", 300, gixgate::MakeGateLook(1, 2000)});
    gixgate::GateAccount sailor("sailor");
    sailor.characters.push_back({"Marin", "Explorer", 10, gixgate::MakeGateLook(1, 2000)});
    options.accounts = {{"captain", captain}, {"sailor", sailor}};
    return options;
}

} // namespace

// A player's menu asks another player for a team fight (21): the challenge
// sets the player's team, leader first, or the player alone outside one,
// against the sample's rivals. A duel is declined with a message box.
TEST(GateMapWindows, TheTeamFightChallengesThePlayersTeam)
{
    Gate gate(TeamFightOptions());
    RawClient client(gate.Port());
    ASSERT_TRUE(gatetest::LogInAndPlay(client, gate, "captain", "captain", "Anna"));
    // NextOf passes over whatever else the gate sends until the challenge comes. PkSides checks
    // that the two counts at its end add up to the members read and gives an empty list otherwise,
    // so a malformed challenge fails the comparisons below.
    const auto challenge = [&client] {
        client.Send(GateMessage(CMD_CS_PLAYER_MENU_ACTION).Byte(1).Long(7002).Long(0).Frame());
        return PkSides(NextOf(client, CMD_SC_TEAM_PK_INVITE));
    };
    const auto say = [&client](const char* text) {
        client.Send(GateMessage(CMD_CS_SAY).String(text).Frame());
        return NextOf(client, CMD_PC_TEAM_INVITE).String();
    };
    const std::vector<std::string> rivals{"Bosun 13 Sailor leads", "Admiral 255 Captain"};
    const uint32_t mate = testsupport::SampleMate().id;
    const uint32_t deckhand = testsupport::SampleDeckhand().id;

    EXPECT_EQ(challenge(), (std::vector<std::vector<std::string>>{{"Anna 10 Explorer leads"}, rivals}));

    // From here each stage builds on the team the one before left. Marlin is the one who invites,
    // so he leads once the player accepts, and the player stands second in the challenge.
    ASSERT_EQ(say(gixgate::kSayTeamUp), testsupport::SampleMate().name);
    client.Send(GateMessage(CMD_CP_TEAM_ACCEPT).Long(mate).Frame());
    ASSERT_EQ(NextOf(client, CMD_PC_TEAM).Byte(), 1) << "Marlin's team is made";
    EXPECT_EQ(challenge(),
              (std::vector<std::vector<std::string>>{{"Marlin 12 Sailor leads", "Anna 10 Explorer"}, rivals}));

    // Coral joins the team that exists and does not found one of her own: Marlin goes on leading,
    // and she is put at the end of the side.
    ASSERT_EQ(say(gixgate::kSayDeckhandJoins), testsupport::SampleDeckhand().name);
    client.Send(GateMessage(CMD_CP_TEAM_ACCEPT).Long(deckhand).Frame());
    ASSERT_EQ(NextOf(client, CMD_PC_TEAM).Byte(), 1) << "Coral joins it";
    EXPECT_EQ(challenge(), (std::vector<std::vector<std::string>>{
                               {"Marlin 12 Sailor leads", "Anna 10 Explorer", "Coral 14 Explorer"}, rivals}));

    // The first byte of CMD_PC_TEAM is 1 for a team made or joined and 2 for leaving. Afterwards
    // the player's side is again the player alone, marked as its own leader.
    client.Send(GateMessage(CMD_CP_TEAM_LEAVE).Frame());
    ASSERT_EQ(NextOf(client, CMD_PC_TEAM).Byte(), 2) << "the player leaves";
    EXPECT_EQ(challenge(), (std::vector<std::vector<std::string>>{{"Anna 10 Explorer leads"}, rivals}));

    client.Send(GateMessage(CMD_CS_PLAYER_MENU_ACTION).Byte(2).Long(7002).Long(0).Frame());
    GatePacket duel = NextOf(client, CMD_SC_MESSAGE);
    EXPECT_FALSE(duel.String().empty());
}

// The friend list, the guild roster, the team and the team fight name the
// character the player entered with, under the world id the map gives it,
// with the motto and icon its account gives it.
TEST(GateMapWindows, TheGroupTheGuildAndTheTeamFightNameTheCharacterPlaying)
{
    gixgate::GateOptions options = TeamFightOptions();
    options.map.playerWorldId = 1501;
    // A reference into options, so that the motto and the icon are set in the account itself. They
    // must be set before the gate is built from the options; afterwards marin serves as the
    // expected value for the friend list and the team.
    gixgate::GateCharacter& marin = options.accounts["sailor"].characters.front();
    marin.motto = "Steady as she goes";
    marin.icon = 4;
    Gate gate(options);
    RawClient client(gate.Port());
    ASSERT_TRUE(gatetest::LogInAndPlay(client, gate, "sailor", "sailor", "Marin"));

    // Two whole friend lists come after the entry, and each must begin with the player. NextOf
    // throws away the frames it passes, so the lists have to be read before the roster; asking for
    // the roster first would lose any list sent ahead of it.
    for (const char* list : {"the group service's", "the friends on shore's"}) {
        SCOPED_TRACE(list);
        GatePacket friends = NextOf(client, CMD_PC_FRIEND);
        EXPECT_EQ(friends.Byte(), 1) << "the whole list";
        EXPECT_EQ(friends.Long(), 1501u);
        EXPECT_EQ(friends.String(), "Marin");
        EXPECT_EQ(friends.String(), marin.motto);
        EXPECT_EQ(friends.Short(), marin.icon);
    }

    GatePacket roster = NextOf(client, CMD_PC_REFRESH_LISTS);
    EXPECT_EQ(roster.Byte(), 1);
    roster.Long();
    roster.String();
    roster.Long();
    roster.Byte();
    EXPECT_EQ(roster.Long(), 1501u);
    EXPECT_EQ(roster.String(), "Marin");

    // Here the player invites and so leads the team, unlike in the test above, where Marlin's
    // invitation was accepted. The first byte says that the team is made, the second that it has
    // two members.
    client.Send(GateMessage(CMD_CP_TEAM_INVITE).String(testsupport::SampleMate().name).Frame());
    GatePacket team = NextOf(client, CMD_PC_TEAM);
    EXPECT_EQ(team.Byte(), 1);
    EXPECT_EQ(team.Byte(), 2);
    EXPECT_EQ(team.Long(), 1501u);
    EXPECT_EQ(team.String(), "Marin") << "the player leads the team it made";
    EXPECT_EQ(team.String(), marin.motto);
    EXPECT_EQ(team.Short(), marin.icon);

    client.Send(GateMessage(CMD_CS_PLAYER_MENU_ACTION).Byte(1).Long(7002).Long(0).Frame());
    const std::vector<std::vector<std::string>> sides = PkSides(NextOf(client, CMD_SC_TEAM_PK_INVITE));
    // PkSides gives an empty list for a challenge whose counts do not fit, so the size is asserted
    // before the first side is looked at.
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0], (std::vector<std::string>{"Marin 10 Explorer leads", "Marlin 12 Sailor"}));

    const uint32_t marco = testsupport::SampleBoothKeeper().id;
    client.Send(GateMessage(CMD_CS_TRADE_REQUEST).Byte(0).Long(marco).Frame());
    GatePacket trade = NextOf(client, CMD_SC_TRADE);
    EXPECT_EQ(trade.Short(), CMD_SC_TRADE_START);
    trade.Byte();
    EXPECT_EQ(trade.Long(), 1501u) << "the player asks for the trade";
    EXPECT_EQ(trade.Long(), marco);
}

// A trigger is a word with the list of messages it sends. Each message needs a command the loader
// accepts and values of the right kind: 517 has a text, 521 a whole number and 526 a list of whole
// numbers, where 1.5, a text inside the list or a bare number is refused. No trigger is kept after
// a refusal, so the count is 1 or 0.
TEST(GateChat, ALocalSayComesBackAndATriggerFollowsWithItsLines)
{
    testsupport::ScopedWorkDir dir;
    const struct {
        const char* script;
        bool ok;
    } kCases[] = {
        {"gate = { chat_triggers = { go = { { cmd = 517, text = 'hi' } } } }", true},
        {"gate = { chat_triggers = { go = { { cmd = 999, text = 'hi' } } } }", false},
        {"gate = { chat_triggers = { go = { { text = 'hi' } } } }", false},
        {"gate = { chat_triggers = { go = 5 } }", false},
        {"gate = { chat_triggers = 'go' }", false},
        {"gate = { chat_triggers = { go = { { cmd = 521, value = 2 } } } }", true},
        {"gate = { chat_triggers = { go = { { cmd = 521, value = 'two' } } } }", false},
        {"gate = { chat_triggers = { go = { { cmd = 526, values = { 12, 35, 3 } } } } }", true},
        {"gate = { chat_triggers = { go = { { cmd = 526, values = { 12, 'x' } } } } }", false},
        {"gate = { chat_triggers = { go = { { cmd = 526, values = { 1.5 } } } } }", false},
        {"gate = { chat_triggers = { go = { { cmd = 526, values = 12 } } } }", false},
        {"gate = { accounts = { a = { characters = { { name = 'Bo', gm = 300 } } } } }", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.script);
        testsupport::WriteFile("world.lua", c.script);
        gixgate::GateOptions options;
        std::string error;
        EXPECT_EQ(gixgate::LoadGateWorld("world.lua", options, error), c.ok);
        EXPECT_EQ(options.chatTriggers.size(), c.ok ? 1u : 0u);
    }

    gixgate::GateOptions options;
    std::string error;
    ASSERT_TRUE(gixgate::LoadGateWorld(GIX_SOURCE_DIR + "/tools/gate/world.lua", options, error)) << error;
    for (const auto& [name, account] : options.accounts)
        for (const gixgate::GateCharacter& cha : account.characters)
            EXPECT_GE(cha.level, 10) << cha.name << " may speak on the world channel";
    // The commands further down are compared as an exact list, so nothing sent on a schedule may
    // fall between them. The account goes to cipher level 0 because LogInAndPlay makes its proof
    // for that level. Both changes have to come before the gate is built.
    options.scheduleMs = 0;
    options.accounts["sailor"].cipherLevel = 0;
    Gate gate(options);
    RawClient client(gate.Port());
    // Marin, whose guild's channel speaks to him.
    ASSERT_TRUE(gatetest::LogInAndPlay(client, gate, "sailor", "sailor", "Marin"));

    client.Send(GateMessage(1).String("ahoy").Frame());
    GatePacket echo = NextOf(client, 501);
    EXPECT_EQ(echo.Cmd(), 501);
    EXPECT_EQ(echo.Long(), options.map.playerWorldId);
    EXPECT_EQ(echo.String(), "ahoy");

    client.Send(GateMessage(1).String("lines").Frame());
    // Collects the commands up to the closing 517. Two more conditions end the loop: command 0
    // when nothing more comes, and 20 frames, so that a gate that keeps talking cannot hold the
    // test. The first 501 of the expected list is the echo of the word, the rest are the trigger's
    // lines.
    std::vector<uint16_t> cmds;
    for (GatePacket line(client.NextFrame()); cmds.size() < 20; line = GatePacket(client.NextFrame())) {
        cmds.push_back(line.Cmd());
        if (line.Cmd() == 517 || line.Cmd() == 0)
            break;
    }
    EXPECT_EQ(cmds, (std::vector<uint16_t>{501, 501, 501, 5402, 5401, 5403, 5404, 5405, 5400, 517}));

    // That nothing is sent cannot be read directly. The say after it helps: its echo must be the
    // very next frame, which shows that the 6400 before it brought no line.
    client.Send(GateMessage(6400).String("not a GM").Frame());
    client.Send(GateMessage(1).String("after").Frame());
    EXPECT_EQ(GatePacket(client.NextFrame()).Cmd(), 501) << "no GM line without a GM character playing";
}

// "be my friend" invites only those not yet the player's friends: the
// deckhand until she is one, Marlin once he is no longer one; with both
// friends a line says so.
TEST(GateChat, BeMyFriendInvitesOnlyThoseNotYetFriends)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    const auto handle = [&gate](const GateMessage& request) { return gatetest::Handle(gate, request); };
    std::string line;
    // Gives the names of those who invite and, through the captured line, the system text of the
    // same say. The line is emptied first, so that an old text does not count for a say that
    // brought none.
    const auto inviters = [&handle, &line] {
        std::vector<std::string> names;
        line.clear();
        for (GatePacket reply : handle(GateMessage(CMD_CS_SAY).String(gixgate::kSayBefriend))) {
            if (reply.Cmd() == CMD_PC_FRIEND_INVITE)
                names.push_back(reply.String());
            if (reply.Cmd() == CMD_SC_SYSTEM_TEXT)
                line = reply.String();
        }
        return names;
    };
    const std::string mate = testsupport::SampleMate().name;
    const std::string deckhand = testsupport::SampleDeckhand().name;
    // The friend list lives in the gate and the steps change it: at first Marlin is a friend and
    // Coral is not, then both are, then Coral alone. The order of the steps is therefore part of
    // the test.
    EXPECT_EQ(inviters(), std::vector<std::string>{deckhand}) << "Marlin is on the friend list from the start";
    ASSERT_FALSE(handle(GateMessage(CMD_CP_FRIEND_ACCEPT).Long(testsupport::SampleDeckhand().id)).empty())
        << "she is added";
    EXPECT_EQ(inviters(), std::vector<std::string>{});
    EXPECT_EQ(line, mate + " and " + deckhand + " are already your friends");
    ASSERT_FALSE(handle(GateMessage(CMD_CP_FRIEND_DELETE).Long(testsupport::SampleMate().id)).empty())
        << "Marlin is deleted";
    EXPECT_EQ(inviters(), std::vector<std::string>{mate});
    EXPECT_TRUE(line.empty());
}

// "hp" lowers each teammate's HP from what his state showed as he joined:
// the mate's, whom the group service brings into the team, and the
// deckhand's, whom the invitations bring.
TEST(GateChat, HpLowersTheTeammatesHPFromWhatTheyJoinedWith)
{
    const gixgate::GatePerson& mate = testsupport::SampleMate();
    const gixgate::GatePerson& deckhand = testsupport::SampleDeckhand();
    const struct {
        const gixgate::GatePerson& joiner;
        std::vector<GateMessage> joining;
    } kCases[] = {
        {mate, {GateMessage(CMD_CP_TEAM_INVITE).String(mate.name)}},
        {deckhand,
         {GateMessage(CMD_CS_SAY).String(gixgate::kSayDeckhandJoins), GateMessage(CMD_CP_TEAM_ACCEPT).Long(deckhand.id)}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.joiner.name);
        Gate gate{testsupport::SampleGateOptions()};
        // Comparing the id takes it from the packet, so the long read next is the HP. The result
        // stays empty if no state of this person comes; if several come, the last one counts.
        const auto stateHP = [&gate, &c](const GateMessage& request) {
            std::optional<uint32_t> hp;
            for (GatePacket reply : gatetest::Handle(gate, request))
                if (reply.Cmd() == CMD_SC_TEAM_MEMBER_STATE && reply.Long() == c.joiner.id)
                    hp = reply.Long();
            return hp;
        };
        // The state may come with any of the requests that lead to the team, so the last HP seen
        // is kept and a request without a state leaves it as it was. The deckhand needs two
        // requests: the word that makes her invite, and the player's acceptance.
        std::optional<uint32_t> joined;
        for (const GateMessage& request : c.joining)
            if (const std::optional<uint32_t> hp = stateHP(request))
                joined = hp;
        ASSERT_TRUE(joined) << "his state follows his joining";
        const std::optional<uint32_t> lowered = stateHP(GateMessage(CMD_CS_SAY).String(gixgate::kSayTeamHP));
        ASSERT_TRUE(lowered);
        EXPECT_LT(*lowered, *joined);
    }
}

// A teammate's state shows him as the world dresses him, whichever
// service brings him into the team and after each "hp": the mate in his
// forged shirt, the deckhand in nothing.
TEST(GateChat, ATeammatesStateShowsTheLookTheWorldGivesHim)
{
    const gixgate::GatePerson& mate = testsupport::SampleMate();
    const gixgate::GatePerson& deckhand = testsupport::SampleDeckhand();
    // A worn item is checked along another path than an empty slot. If the mate wore nothing, that
    // path would not run and the test would pass on empty slots alone.
    ASSERT_EQ(mate.wears.size(), 1u) << "the sample mate wears his shirt";
    const auto say = [](const char* text) { return GateMessage(CMD_CS_SAY).String(text); };
    const struct {
        const char* how;
        std::vector<GateMessage> requests;
    } kCases[] = {
        {"the group service's team", {GateMessage(CMD_CP_TEAM_INVITE).String(mate.name), say(gixgate::kSayTeamHP)}},
        {"the invitations' team",
         {say(gixgate::kSayDeckhandJoins), GateMessage(CMD_CP_TEAM_ACCEPT).Long(deckhand.id),
          GateMessage(CMD_CP_TEAM_INVITE).String(mate.name), say(gixgate::kSayTeamHP)}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.how);
        Gate gate{testsupport::SampleGateOptions()};
        std::map<uint32_t, int> states;
        for (const GateMessage& request : c.requests)
            for (GatePacket reply : gatetest::Handle(gate, request)) {
                if (reply.Cmd() != CMD_SC_TEAM_MEMBER_STATE)
                    continue;
                const uint32_t id = reply.Long();
                const gixgate::GatePerson& member = id == mate.id ? mate : deckhand;
                SCOPED_TRACE(member.name);
                ++states[id];
                // Skips the five numbers before the look, the first of which is the HP. The look
                // is then read field by field, and a single read too many or too few would shift
                // whatever follows.
                for (int value = 0; value < 5; ++value)
                    reply.Long();
                EXPECT_EQ(reply.Byte(), gixgate::kSynFull);
                EXPECT_EQ(static_cast<int16_t>(reply.Short()), member.type);
                EXPECT_EQ(reply.Byte(), 0) << "a body, not a ship";
                EXPECT_EQ(static_cast<int16_t>(reply.Short()), member.hair);
                // An empty slot is two bytes, the item id 0, and nothing more. A worn one goes on
                // with the count, the endurance twice, a long, the forge level, the valid byte and
                // the number of parameters, 15 bytes together. Without the continue, the bytes of
                // the next slot would be read as details of an item that is not there.
                for (int slot = 0; slot < gixgate::kLookSlots; ++slot) {
                    const auto worn = std::find_if(member.wears.begin(), member.wears.end(),
                                                   [slot](const gixgate::GateWornItem& w) { return w.slot == slot; });
                    const auto item = static_cast<int16_t>(reply.Short());
                    if (worn == member.wears.end()) {
                        EXPECT_EQ(item, 0) << "slot " << slot;
                        continue;
                    }
                    EXPECT_EQ(item, worn->item);
                    EXPECT_EQ(reply.Short(), 1) << "one of it";
                    EXPECT_EQ(static_cast<int16_t>(reply.Short()), worn->endure);
                    EXPECT_EQ(static_cast<int16_t>(reply.Short()), worn->endure);
                    reply.Long();
                    EXPECT_EQ(reply.Byte(), worn->forgeLevel);
                    EXPECT_EQ(reply.Byte(), 1) << "valid";
                    EXPECT_EQ(reply.Byte(), 0) << "no parameters";
                }
                EXPECT_FALSE(reply.IsShort()) << "the whole look was there";
            }
        // The checks above stand inside the loops and would pass if no state came at all. The
        // count of two shows that they ran for the mate; if no state of his had come, the map
        // would give 0.
        EXPECT_EQ(states[mate.id], 2) << "as he joins, and at the \"hp\"";
    }
}

// No character logs in here: the client takes the greeting and begins to speak. The triggers work
// all the same, and where a broadcast would name the character playing, the name stays empty.
TEST(GateChat, TheServersTextsAndBroadcastsFollowTheirTriggers)
{
    gixgate::GateOptions options;
    std::string error;
    ASSERT_TRUE(gixgate::LoadGateWorld(GIX_SOURCE_DIR + "/tools/gate/world.lua", options, error)) << error;
    options.scheduleMs = 0;
    Gate gate(options);
    RawClient client(gate.Port());
    ASSERT_TRUE(client.IsConnected());
    ASSERT_EQ(GatePacket(client.NextFrame()).Cmd(), 940);
    // Reads exactly count frames, the echo at index 0 and then what the trigger sends. The count
    // must be right, because a frame left unread becomes the first of the next say. If fewer come,
    // the list is filled with packets of command 0 and the checks on Cmd fail.
    const auto said = [&](const char* text, size_t count) {
        client.Send(GateMessage(1).String(text).Frame());
        std::vector<GatePacket> lines;
        while (lines.size() < count)
            lines.emplace_back(client.NextFrame());
        return lines;
    };

    std::vector<GatePacket> news = said("news", 7);
    EXPECT_EQ(news[1].Cmd(), 501);
    EXPECT_EQ(news[1].Long(), 2002u) << "the harbour keeper says it";
    // The seven frames are the echo, the keeper's line, four notices and the closing 860. The
    // notices stand at the indexes 2 to 5, so id 1 is news[2] and id 4 is news[5].
    for (uint32_t id = 1; id <= 4; ++id) {
        GatePacket& notice = news[1 + id];
        ASSERT_EQ(notice.Cmd(), 521);
        notice.Long();
        EXPECT_EQ(notice.Long(), id) << "the notify table's id";
    }
    ASSERT_EQ(news[6].Cmd(), 860);
    EXPECT_EQ(news[6].String(), "Fog over the harbour");

    std::vector<GatePacket> smile = said("smile", 3);
    ASSERT_EQ(smile[1].Cmd(), 525);
    EXPECT_EQ(smile[1].Long(), 2001u);
    EXPECT_EQ(smile[1].Short(), 3);
    ASSERT_EQ(smile[2].Cmd(), 550);
    EXPECT_EQ(smile[2].Long(), 2001u);
    EXPECT_EQ(smile[2].Short(), 3702) << "the lantern, whose record names the glow";

    std::vector<GatePacket> message = said("message", 2);
    ASSERT_EQ(message[1].Cmd(), 503);
    EXPECT_EQ(message[1].String(), "The harbour master wants a word");

    // The notices and state broadcasts of GateBroadcast.h, after the echo.
    const auto cmds = [](const std::vector<GatePacket>& lines) {
        std::vector<uint16_t> read;
        for (size_t i = 1; i < lines.size(); ++i)
            read.push_back(lines[i].Cmd());
        return read;
    };
    const uint32_t player = options.map.playerWorldId;

    // The one who fell hears that the wolf beat him; the wolf gains
    // nothing, so no notice of a gain follows.
    std::vector<GatePacket> fall = said("fall", 4);
    ASSERT_EQ(cmds(fall), (std::vector<uint16_t>{509, 526, 535}));
    EXPECT_EQ(fall[1].Long(), player);
    fall[2].Long();
    EXPECT_EQ(fall[2].String(), "Forest Wolf");
    EXPECT_EQ(fall[2].String(), "") << "it beats the character playing, and none plays here";
    // The three reads stand in braced lists, whose elements C++ evaluates from left to right. As
    // arguments of an ordinary function call their order would be open, and the fields could
    // change places.
    EXPECT_EQ((std::vector<uint32_t>{fall[2].Long(), fall[2].Long(), fall[2].Long()}), (std::vector<uint32_t>{0, 0, 5}))
        << "the fall takes neither money nor experience; the wolf's level";
    fall[3].Long();
    EXPECT_EQ(fall[3].String(), "Rise at the harbour?");
    EXPECT_EQ(fall[3].Byte(), 2);

    std::vector<GatePacket> burn = said("burn", 3);
    ASSERT_EQ(cmds(burn), (std::vector<uint16_t>{522, 536}));
    // The place is sent in steps of 200 units, not in map coordinates: the player's x and y are
    // divided by 200 as whole numbers, and the remainder is dropped.
    EXPECT_EQ(burn[1].Short(), options.map.x / 200);
    EXPECT_EQ(burn[1].Short(), options.map.y / 200);
    EXPECT_EQ(burn[1].Byte(), 1);
    EXPECT_EQ(burn[1].Byte(), 3) << "the state";
    EXPECT_EQ(burn[2].Long(), 42u);
    EXPECT_EQ(said("sweep", 2)[1].Cmd(), 523);

    std::vector<GatePacket> colours = said("colours", 4);
    ASSERT_EQ(cmds(colours), (std::vector<uint16_t>{541, 542, 547}));
    EXPECT_EQ(colours[1].Long(), gixgate::WorldIdInSight(options.map, "Harbour Keeper"));
    colours[1].Byte();
    EXPECT_EQ(colours[1].Short(), 1);
    EXPECT_EQ(colours[1].String(), "Harbour gate");
    const uint32_t marco = gixgate::WorldIdInSight(options.map, "Marco");
    EXPECT_EQ(colours[2].Long(), marco);
    EXPECT_EQ(colours[2].Byte(), 2);
    EXPECT_EQ(colours[3].Long(), marco);
    EXPECT_EQ(colours[3].Short(), 3710) << "the harbour's colours";
    EXPECT_EQ(colours[3].Byte(), 1) << "valid";
    EXPECT_EQ(colours[3].Short(), 0);

    EXPECT_EQ(said("barber", 2)[1].Cmd(), 539);
    EXPECT_EQ(said("challenge", 2)[1].Cmd(), 543);
    // Copied out of the list, because the list that said returns is gone at the end of this
    // statement, while the fields are read in the lines after it.
    GatePacket question = said("question", 2)[1];
    ASSERT_EQ(question.Cmd(), 544);
    EXPECT_EQ(question.String(), "Harbour Keeper");
    EXPECT_EQ(question.Long(), 300u);
    EXPECT_EQ(said("repair", 2)[1].Cmd(), 546);
}

// "team up" brings the mate's invitation alone; the deckhand asks on her own
// trigger, so no second popup stacks over the one the player expects.
TEST(GateInvite, EachTeamTriggerBringsOneInvitation)
{
    gixgate::Gate gate{testsupport::SampleGateOptions()};
    RawClient client(gate.Port());
    ASSERT_TRUE(client.IsConnected());
    ASSERT_EQ(GatePacket(client.NextFrame()).Cmd(), 940);

    const struct {
        const char* say;
        const char* inviter;
    } kCases[] = {{"team up", "Marlin"}, {"deckhand on", "Coral"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.say);
        client.Send(GateMessage(1).String(c.say).Frame());
        EXPECT_EQ(GatePacket(client.NextFrame()).Cmd(), 501) << "the say comes back";
        GatePacket invitation(client.NextFrame());
        EXPECT_EQ(invitation.Cmd(), 5001);
        EXPECT_EQ(invitation.String(), c.inviter);
        // A second invitation would stand in front of this echo, so there is no need to wait and
        // see whether one still comes. The word itself starts no trigger.
        client.Send(GateMessage(1).String("after").Frame());
        EXPECT_EQ(GatePacket(client.NextFrame()).Cmd(), 501) << "no second invitation";
    }
}

// The sample world is read once for the whole test binary; when the loader
// refuses it, each test that asks fails, not only the first.
TEST(SampleGateWorld, AWorldScriptIsReadOnceAndARefusedOneFailsEveryAsk)
{
    testsupport::ScopedWorkDir dir;
    testsupport::WriteFile("broken.lua", "world = 5");
    // The first ask reads the broken file, which is then mended. The second and third can fail
    // only if the refusal itself was kept and the file not read again. EXPECT_NONFATAL_FAILURE
    // turns the result round: it passes when ReadWorldOnce adds one failure that holds this text.
    for (int ask = 1; ask <= 3; ++ask) {
        SCOPED_TRACE(ask);
        EXPECT_NONFATAL_FAILURE(testsupport::ReadWorldOnce("broken.lua"), "world must be a table");
        // Mended after the first reading, which stays.
        testsupport::WriteFile("broken.lua", "gate = { keepalive_ms = 500 }");
    }

    // A good reading is kept as well, so the 700 written later is not seen. The second ask gives
    // the full path where the first gave the bare name and still gets 500: both spellings must
    // lead to the same stored world.
    testsupport::WriteFile("world.lua", "gate = { keepalive_ms = 500 }");
    EXPECT_EQ(testsupport::ReadWorldOnce("world.lua").keepAliveMs, 500u);
    testsupport::WriteFile("world.lua", "gate = { keepalive_ms = 700 }");
    EXPECT_EQ(testsupport::ReadWorldOnce(dir.Path() + "/world.lua").keepAliveMs, 500u);
}
