/*
 * Tests the text forms of a character look and of a shortcut bar by encoding, parsing back and
 * comparing. The current look text has a head with type and hair, ten slots and a closing check
 * value, parted by semicolons; the older form lacks the version mark, the slot markers and the
 * check. The fixture holds one zeroed look that tests fill and pass through Encode, while parsing
 * normally goes into a separate look so that the two can be compared. Cut, altered and over-wide
 * texts then show what the parser refuses and what it quietly accepts.
 */
#include "TableTestDir.h"

#include "tables/LookText.h"

#include "support/DamagedCopies.h"

#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

class LookTextTest : public TableTestDir {
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base one has to be called by hand for the
        // directory helpers to work.
        TableTestDir::SetUp();
        // The expected texts spell out untouched slots as zeros, so each test has to start from a
        // look without leftover values.
        std::memset(&m_look, 0, sizeof(m_look));
    }

    // A new character of type 1 with hair 2000 and item 2554 in slot 1.
    void MakeNewcomer()
    {
        m_look.sTypeID = 1;
        m_look.sHairID = 2000;
        m_look.SLink[1].sID = 2554;
    }

    // A look with every kind of value: negative numbers, parameters, attributes.
    void MakeVeteran()
    {
        m_look.sTypeID = 3;
        m_look.sHairID = 2124;
        stItemInstance& sword = m_look.SLink[6];
        sword.sID = 1201;
        sword.sNum = 1;
        sword.sEndure[0] = 2500;
        sword.sEndure[1] = 3000;
        // The negative and extreme values show that signs and the full 16-bit range survive the
        // text; 32767 is the largest an int16_t holds.
        sword.sEnergy[0] = -7;
        sword.sEnergy[1] = 32767;
        sword.chForgeLv = -3;
        sword.SetParam(0, -2000000000);
        sword.SetParam(1, 123456);
        // The pairs become 1,0 then 2,-100 and so on up to 5,-400. No ID is 0, so this slot is
        // written with its attribute pairs.
        for (int i = 0; i < stItemInstance::kAttrNum; ++i) {
            sword.sInstAttr[i][0] = static_cast<int16_t>(i + 1);
            sword.sInstAttr[i][1] = static_cast<int16_t>(-100 * i);
        }
        m_look.SLink[2].sID = 5;
    }

    std::string Encode(LookValidation validation = LookValidation::kNone, int size = 2048)
    {
        // The buffer is exactly as large as the size passed on, so the encoder gets no spare room
        // that would hide a text one byte too long.
        std::vector<char> buffer(static_cast<size_t>(size));
        const char* text = ChaLookToText(&m_look, buffer.data(), size, validation);
        // A refused encoding becomes a plain string, which lets tests compare both outcomes with
        // one EXPECT_EQ. It cannot be mistaken for a look text, since those start with 111#.
        return text ? std::string(text) : std::string("(null)");
    }

    stNetChangeChaPart m_look;
};

// Nine item values followed by the marker 0. With that marker no attribute pairs follow, so an
// empty slot is always ten values long.
const char* const kEmptySlot = ";0,0,0,0,0,0,0,0,0,0";

std::string EmptySlots(int count)
{
    std::string slots;
    for (int i = 0; i < count; ++i)
        slots += kEmptySlot;
    return slots;
}

} // namespace

TEST_F(LookTextTest, NewCharacterEncodesWithinTheCreationRanges)
{
    // The check value in the expected text is the sum of the filled fields: 1 + 2000 + 2554 =
    // 4555.
    MakeNewcomer();
    EXPECT_EQ(Encode(LookValidation::kCreationRanges),
              std::string("111#1,2000") + kEmptySlot + ";2554,0,0,0,0,0,0,0,0,0" + EmptySlots(8) + ";4555");

    // Each case changes the newcomer in one respect, while slot 1 keeps 2554. For type 1 the hair
    // 2007 still passes and 2008 does not; type 5 and an item in slot 3 are refused as well.
    const struct {
        int16_t type, hair, slot3;
        bool ok;
    } kCases[] = {{1, 2008, 0, false}, {5, 2000, 0, false}, {1, 2000, 5, false}, {1, 2007, 0, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.hair << " " << c.slot3);
        m_look.sTypeID = c.type;
        m_look.sHairID = c.hair;
        m_look.SLink[3].sID = c.slot3;
        EXPECT_EQ(Encode(LookValidation::kCreationRanges) != "(null)", c.ok);
        EXPECT_NE(Encode(LookValidation::kNone), "(null)") << "without validation anything encodes";
    }
}

TEST_F(LookTextTest, CheckValueIsTheLow32BitsOfTheSumAsASignedNumber)
{
    // The second case sums to 1 + 2147483647 = 2147483648, which as a signed 32-bit number is
    // -2147483648. The third sums to 3 + 2 * 2147483647 = 4294967297, one more than 2^32, so 1
    // remains.
    const struct {
        int16_t type;
        int16_t hair;
        int32_t param0, param1;
        const char* check;
    } kCases[] = {
        {1, 2000, 0, 0, ";2001"},
        {1, 0, INT_MAX, 0, ";-2147483648"},
        {3, 0, INT_MAX, INT_MAX, ";1"},
        {0, -5, 0, 0, ";-5"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.check);
        m_look.sTypeID = c.type;
        m_look.sHairID = c.hair;
        m_look.SLink[0].SetParam(0, c.param0);
        m_look.SLink[0].SetParam(1, c.param1);
        const std::string text = Encode();
        // The check value is the last part of the text, so everything from the last semicolon on
        // is compared.
        EXPECT_EQ(text.substr(text.rfind(';')), c.check);
        // The parser has to wrap its own sum in the same way, or it would refuse texts that the
        // encoder wrote.
        stNetChangeChaPart back{};
        EXPECT_TRUE(TextToChaLook(&back, text.c_str()));
    }
}

TEST_F(LookTextTest, TextMustFitWithItsTerminator)
{
    MakeVeteran();
    const std::string full = Encode();
    // The length leaves out the terminating NUL. A buffer of exactly this size is therefore one
    // byte short, and the encoder returns null instead of a cut text.
    const int length = static_cast<int>(full.size());
    EXPECT_EQ(Encode(LookValidation::kNone, length), "(null)");
    EXPECT_EQ(Encode(LookValidation::kNone, length + 1), full);
    char buffer[8];
    EXPECT_EQ(ChaLookToText(&m_look, buffer, 0, LookValidation::kNone), nullptr);
    EXPECT_EQ(ChaLookToText(nullptr, buffer, sizeof(buffer), LookValidation::kNone), nullptr);
    EXPECT_EQ(ChaLookToText(&m_look, nullptr, 100, LookValidation::kNone), nullptr);
}

TEST_F(LookTextTest, ParsingTheEncoderOutputGivesTheLookBack)
{
    MakeVeteran();
    const std::string text = Encode();
    stNetChangeChaPart back{};
    // The text form does not carry the version, so a value set beforehand shows whether the parser
    // touches it.
    back.sVer = 7;
    ASSERT_TRUE(TextToChaLook(&back, text.c_str()));
    EXPECT_EQ(back.sVer, 7) << "a text with a head leaves the version alone";
    EXPECT_EQ(back.sTypeID, 3);
    EXPECT_EQ(back.sHairID, 2124);
    for (int slot = 0; slot < stNetChangeChaPart::kEquipNum; ++slot) {
        SCOPED_TRACE(slot);
        const stItemInstance& a = m_look.SLink[slot];
        const stItemInstance& b = back.SLink[slot];
        EXPECT_EQ(a.sID, b.sID);
        EXPECT_EQ(a.sNum, b.sNum);
        EXPECT_EQ(std::memcmp(a.sEndure, b.sEndure, sizeof(a.sEndure)), 0);
        EXPECT_EQ(std::memcmp(a.sEnergy, b.sEnergy, sizeof(a.sEnergy)), 0);
        EXPECT_EQ(a.chForgeLv, b.chForgeLv);
        EXPECT_EQ(a.GetParam(0), b.GetParam(0));
        EXPECT_EQ(a.GetParam(1), b.GetParam(1));
        EXPECT_EQ(std::memcmp(a.sInstAttr, b.sInstAttr, sizeof(a.sInstAttr)), 0);
        EXPECT_EQ(b.bChange, 1) << "the parameters are stored through SetParam";
    }
}

TEST_F(LookTextTest, ChangingAnyDigitOfASlotValueBreaksTheCheck)
{
    MakeVeteran();
    const std::string text = Encode();
    // Each slot value is one token between separators; the marker (the tenth
    // value of a slot) takes no part in the check.
    const size_t slotsBegin = text.find(';');
    // The scan stops before the check value and starts after the head, so only slot values are
    // altered.
    const size_t checkBegin = text.rfind(';');
    size_t valueIndex = 0;
    for (size_t at = slotsBegin + 1; at < checkBegin; ++at) {
        const char c = text[at];
        if (c == ';') {
            valueIndex = 0;
            continue;
        }
        if (c == ',') {
            ++valueIndex;
            continue;
        }
        if (c < '0' || c > '9' || valueIndex == 9)
            continue;
        std::string changed = text;
        // A digit goes up by one, and 9 goes down to 8 so that the text keeps its length. Turning
        // 1201 into 1202, for example, raises the sum by 1 while the check value in the text stays
        // the same.
        changed[at] = c == '9' ? '8' : static_cast<char>(c + 1);
        SCOPED_TRACE(changed);
        stNetChangeChaPart back{};
        EXPECT_FALSE(TextToChaLook(&back, changed.c_str()));
    }
}

TEST_F(LookTextTest, OlderFormHasNoMarkerAndNoCheck)
{
    std::string slots;
    // Nine item values are followed directly by five attribute pairs, with no marker between them.
    // The first value is 10 + i, so slot 9 has the ID 19, and its last pair is 14,95.
    for (int i = 0; i < stNetChangeChaPart::kEquipNum; ++i)
        slots += ";" + std::to_string(10 + i) + ",1,2,3,4,5,6,7,8,9,99,11,98,12,97,13,96,14,95";
    stNetChangeChaPart back{};
    ASSERT_TRUE(TextToChaLook(&back, ("2,2062" + slots).c_str()));
    EXPECT_EQ(back.sVer, stNetChangeChaPart::kLookVersion);
    EXPECT_EQ(back.sTypeID, 2);
    EXPECT_EQ(back.SLink[9].sID, 19);
    EXPECT_EQ(back.SLink[9].GetParam(1), 8);
    EXPECT_EQ(back.SLink[9].sInstAttr[0][0], 9);
    EXPECT_EQ(back.SLink[9].sInstAttr[4][1], 95);
}

TEST_F(LookTextTest, MarkerZeroClearsTheAttributesAndReadsNoPairs)
{
    m_look.sTypeID = 1;
    const std::string text = Encode();
    stNetChangeChaPart back{};
    // Values are planted before parsing because a zeroed look could not show which attributes the
    // parser clears and which it leaves.
    back.SLink[4].sInstAttr[0][0] = 7;
    back.SLink[4].sInstAttr[1][0] = 8;
    ASSERT_TRUE(TextToChaLook(&back, text.c_str()));
    EXPECT_FALSE(back.SLink[4].HasAttr());
    EXPECT_EQ(back.SLink[4].sInstAttr[1][0], 8) << "only the first attribute ID is cleared";
}

TEST_F(LookTextTest, OnlyTheCheckValueDecidesWhatIsReported)
{
    const std::string head = "111#1,2000";
    // An empty look with this head sums to 1 + 2000 = 2001. With nine slots, 2001 is taken as an
    // item ID and no check value is left; with eleven, the extra slot stands where the check is
    // expected. The value 1.5 counts as 1, which gives 2002. The head without numbers is refused
    // although its slots are all 0, since the text ends without a check value.
    const struct {
        std::string text;
        bool ok;
    } kCases[] = {
        {head + EmptySlots(10) + ";2001", true},
        {head + EmptySlots(10) + ";2002", false},
        {head + EmptySlots(10) + ";2001;extra;parts", true},
        // Too few slots: the check value is read as the last slot.
        {head + EmptySlots(9) + ";2001", false},
        {head + EmptySlots(11) + ";2001", false},
        {"111#1,2000,5" + EmptySlots(10) + ";2001", true},
        // Malformed and missing values read as 0.
        {"111#1,x" + EmptySlots(10) + ";1", true},
        {"111#1," + EmptySlots(10) + ";1", true},
        {head + ";0,0,0,0,0,0,0,0,1.5,0" + EmptySlots(9) + ";2002", true},
        {head + ";0,0,0,0,0,0,0,0,0" + EmptySlots(9) + ";2001", true},
        {"111#" + EmptySlots(10), false},
        // Another version: no marker, the pairs follow the parameters.
        {"x#1,2000" + EmptySlots(10) + ";2001", true},
        // The older form is taken whatever its numbers.
        {"1,2000" + EmptySlots(10) + ";5", true},
        {"", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        stNetChangeChaPart back{};
        EXPECT_EQ(TextToChaLook(&back, c.text.c_str()), c.ok);
    }
    EXPECT_FALSE(TextToChaLook(nullptr, "111#1,2000"));
    EXPECT_FALSE(TextToChaLook(&m_look, nullptr));

    stNetChangeChaPart back{};
    // The values read add up to 1 + 2000 + 2554 = 4555, so the 6 is refused. The caller's look has
    // been written to by then, so a false result does not mean that it is unchanged.
    EXPECT_FALSE(TextToChaLook(&back, (head + ";2554" + EmptySlots(9) + ";6").c_str()));
    EXPECT_EQ(back.SLink[0].sID, 2554) << "a wrong check leaves what was read";
    EXPECT_NE(ReadLog("error").find("the check value does not match"), std::string::npos);
}

TEST_F(LookTextTest, ValuesWiderThanTheirFieldAreCutToItsWidth)
{
    // The check covers the values as the look holds them.
    const std::string text = "111#40000,0;0,0,0,0,0,0,200,0,0,1,1,2,3,4,5,6,7,8,9,99999" + EmptySlots(9);
    // Each wide value loses multiples of its field's range: 40000 - 65536 = -25536, 200 - 256 =
    // -56, and 99999 - 2 * 65536 = -31073. The marker 1 after the parameters is left out of the
    // sum.
    const int64_t sum = -25536 + -56 + (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9) + -31073;
    stNetChangeChaPart back{};
    ASSERT_TRUE(TextToChaLook(&back, (text + ";" + std::to_string(sum)).c_str()));
    EXPECT_EQ(back.sTypeID, -25536);
    EXPECT_EQ(back.SLink[0].chForgeLv, -56);
    EXPECT_EQ(back.SLink[0].sInstAttr[4][1], -31073);
}

TEST_F(LookTextTest, HostileTextsNeverReadOrWritePastTheirBounds)
{
    MakeVeteran();
    const std::string valid = Encode();
    // A cut that loses the # reads as the older form, which has no check and may be accepted. Only
    // cuts that reach past the # are therefore expected to fail.
    const size_t bodyBegin = valid.find('#') + 1;
    testsupport::ForEachCut(valid, [&](std::string_view cut) {
        stNetChangeChaPart back{};
        // A string_view has no terminator of its own, so the cut is copied into a string before
        // the parser gets a C string.
        const bool ok = TextToChaLook(&back, std::string(cut).c_str());
        if (cut.size() > bodyBegin && cut.size() < valid.size()) {
            EXPECT_FALSE(ok) << "a text with a head cut short loses its check: " << cut.size();
        }
    });
    // A changed byte may or may not matter to the check, so the result is ignored; the test only
    // requires that the call returns.
    testsupport::ForEachFlip(valid, [](std::string_view flipped) {
        stNetChangeChaPart back{};
        (void)TextToChaLook(&back, std::string(flipped).c_str());
    });
}

TEST_F(LookTextTest, ShortcutTextRoundTrips)
{
    stNetShortCut bar{};
    bar.chType[0] = 1;
    bar.byGridID[0] = 12;
    // Entries 0 and 35 are the two ends of the bar, so an off-by-one in either loop would show.
    bar.chType[35] = 3;
    bar.byGridID[35] = -1;
    char buffer[512];
    const char* text = ShortcutToText(&bar, buffer, sizeof(buffer));
    ASSERT_NE(text, nullptr);
    std::string expected = "1,12;";
    for (int i = 1; i < 35; ++i)
        expected += "0,0;";
    expected += "3,-1;";
    EXPECT_EQ(std::string(text), expected);
    char small[512];
    // The size given has no room for the terminator, so the encoder returns null here too.
    EXPECT_EQ(ShortcutToText(&bar, small, static_cast<int>(expected.size())), nullptr);
    EXPECT_EQ(ShortcutToText(nullptr, small, sizeof(small)), nullptr);

    stNetShortCut back;
    // The fill differs from every value in the bar, so the comparison succeeds only if the parser
    // writes each byte.
    std::memset(&back, 0x55, sizeof(back));
    ASSERT_TRUE(TextToShortcut(&back, text));
    EXPECT_EQ(std::memcmp(&bar, &back, sizeof(bar)), 0);
    ASSERT_TRUE(TextToShortcut(&back, "2,7;1"));
    EXPECT_EQ(back.chType[0], 2);
    EXPECT_EQ(back.byGridID[0], 7);
    EXPECT_EQ(back.chType[1], 1);
    EXPECT_EQ(back.byGridID[1], 0) << "missing values read as 0";
    EXPECT_EQ(back.chType[2], 0);
    EXPECT_FALSE(TextToShortcut(nullptr, "1,2;"));
}

TEST_F(LookTextTest, VersionPrefixGoesOnlyBeforeAText)
{
    std::string text = "abc";
    EXPECT_TRUE(AddTextVersion(3, text));
    EXPECT_EQ(text, "3@abc");
    // An empty text stays empty and the call still returns true, so a caller cannot tell from the
    // result whether a prefix was added.
    std::string empty;
    EXPECT_TRUE(AddTextVersion(3, empty));
    EXPECT_EQ(empty, "");
}
