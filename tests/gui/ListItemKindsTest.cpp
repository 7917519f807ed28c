// The richer list items: chat lines with a speaker prefix and split lines,
// colour-markup items, bar items and picture items with text.
#include "GuiFixture.h"

#include "gui/controls/CColorItem.h"
#include "gui/controls/CGraphItems.h"
#include "gui/controls/CItemBar.h"
#include "gui/controls/CItemEx.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/ReadableColor.h"

#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// Colours are 0xAARRGGBB with alpha in the top byte, so these are all opaque. kBlack is what the
// markup test expects of text outside a coloured run.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kPrefix = 0xFF00FFFF;
constexpr uint32_t kChat = 0xFF202080;

class ListItemKindsTest : public GuiFixture {
protected:
    // (text, x, y, colour) of every text but empty ones the last frame drew.
    std::vector<std::tuple<std::string, int, int, uint32_t>> Texts() const
    {
        // The tests compare this whole vector, so the order of the drawing counts as much as the
        // words. Empty texts are left out so that an item may draw an empty run without changing
        // the expected list.
        std::vector<std::tuple<std::string, int, int, uint32_t>> texts;
        for (const auto& call : CallsOf(VLDrawKind::Text))
            if (!call.text.empty())
                texts.emplace_back(call.text, call.x1, call.y1, call.colour);
        return texts;
    }
    // Measuring with the program's own font keeps the expected positions right whatever the font's
    // glyph widths are.
    static int Width(const char* text) { return CGuiFont::I().GetWidth(text); }
};

TEST_F(ListItemKindsTest, AChatLineDrawsItsSpeakerPrefixInThePrefixColour)
{
    // "[Kip]" is five bytes and the whole text twelve, which the prefix lengths below rely on.
    CItemEx item("[Kip]: hello", kChat);
    item.SetIsParseText(true);
    // A length of 5 cuts right before the colon, and the second run starts where the measured
    // prefix ends. A length past the text (50) or of zero gives no prefix at all: the text stays
    // one run in the item's own colour.
    const struct {
        int prefix;
        std::vector<std::tuple<std::string, int, int, uint32_t>> texts;
    } kCases[] = {
        {5, {{"[Kip]", 10, 20, kPrefix}, {": hello", 10 + Width("[Kip]"), 20, kChat}}},
        {50, {{"[Kip]: hello", 10, 20, kChat}}},
        {0, {{"[Kip]: hello", 10, 20, kChat}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.prefix);
        // The same item serves each case, so the later lengths must also undo the split that the 5
        // made.
        item.SetPrefixColor(c.prefix, kPrefix);
        Frame([&] { item.Render(10, 20); });
        EXPECT_EQ(Texts(), c.texts);
    }
}

TEST_F(ListItemKindsTest, SplitLinesKeepsThirtyTwoByteLinesAndDropsTheRest)
{
    const std::string head = "Kip: ";
    // One character of two bytes, which must never be cut in half.
    const std::string wide = "\xC4\xE3";
    const struct {
        const char* name;
        std::string rest;
        std::vector<std::string> lines;
        int count;
    } kCases[] = {
        {"short", std::string(20, 'a'), {std::string(20, 'a'), ""}, 2},
        {"long", std::string(32, 'a') + std::string(32, 'b') + std::string(16, 'c'),
         {std::string(32, 'a'), std::string(32, 'b')}, 3},
        {"two-byte across 32", std::string(31, 'a') + wide + std::string(40, 'b'),
         {std::string(31, 'a') + wide, std::string(32, 'b')}, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CItemEx item((head + "x" + c.rest).c_str(), kChat);
        item.SplitLines(6);
        EXPECT_EQ(item.GetLine(0), head + "x");
        EXPECT_EQ(item.GetLine(1), c.lines[0]);
        EXPECT_EQ(item.GetLine(2), c.lines[1]);
        EXPECT_EQ(item.GetLineCount(), c.count);
    }
    CItemEx item("abc", kChat);
    item.SplitLines(99);
    EXPECT_EQ(item.GetLine(0), "abc") << "a split past the text keeps it whole";
    item.SetIsMultiLine(true);
    // In multi-line mode the width is still that of the one line there is.
    EXPECT_EQ(item.GetWidth(), Width("abc"));
}

TEST_F(ListItemKindsTest, TheHeadDisplayDrawsTheSpeakerInWhiteOverTheLine)
{
    CItemEx item("Kip: hi", kChat);
    Frame([&] { item.RenderScale(50, 60, 14, 1.0f); });
    // The text sits 3 pixels below the given y. The whole line is drawn first and the name,
    // without its colon, again at the same place, so the white must come second to be seen.
    EXPECT_EQ(Texts(), (std::vector<std::tuple<std::string, int, int, uint32_t>>{{"Kip: hi", 50, 63, kChat},
                                                                                  {"Kip", 50, 63, kWhite}}));
    // "Kip: " is five bytes, so only "hi" goes to the second line. Now the speaker has a line to
    // itself and is drawn once, colon and space included, all in white.
    item.SplitLines(5);
    item.SetIsMultiLine(true);
    Frame([&] { item.RenderScale(50, 60, 14, 1.0f); });
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::make_tuple(std::string("Kip: "), 50, 63, kWhite));
    // The second line is one line height (14) plus 3 pixels further down: 63 + 17 = 80.
    EXPECT_EQ(texts[1], std::make_tuple(std::string("hi"), 50, 63 + 14 + 3, kChat));
}

TEST_F(ListItemKindsTest, ColourMarkupGivesRunsAtTheirColumns)
{
    // '<' and a letter start a coloured run and '>' goes back to black; neither mark is kept in
    // the text. The last number is the column, counted in bytes of text without marks: "plain"
    // follows "Red" at 3, and the two-byte character moves "x" to 2. An empty run is still listed,
    // a run without '>' lasts to the end, and an unknown letter such as 'z' stays in the text in
    // black.
    const struct {
        const char* text;
        std::vector<std::tuple<std::string, uint32_t, int>> parts;
    } kCases[] = {
        {"<rRed>plain", {{"Red", kRed, 0}, {"plain", kBlack, 3}}},
        {"a<r>b", {{"a", kBlack, 0}, {"", kRed, 1}, {"b", kBlack, 1}}},
        {"<gok", {{"ok", 0xFF00C800, 0}}},
        {"<zq", {{"zq", kBlack, 0}}},
        {"\xC4\xE3<bx>", {{"\xC4\xE3", kBlack, 0}, {"x", 0xFF0000FF, 2}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        std::vector<std::tuple<std::string, uint32_t, int>> parts;
        for (const auto& part : CColorItem::Parse(c.text))
            parts.emplace_back(part.strText, part.dwColor, part.wCol);
        EXPECT_EQ(parts, c.parts);
    }
    CColorItem item;
    item.SetString("<rRed>plain");
    EXPECT_STREQ(item.GetString(), "Redplain");
    EXPECT_EQ(item.GetWidth(), Width("Redplain"));
    // Drawn on the page, the red run takes the shade of red that reads there.
    Frame([&] { item.Render(10, 20); });
    // A run's x comes from its column times the width of one letter, here three columns, and not
    // from the measured width of the text before it.
    EXPECT_EQ(Texts(), (std::vector<std::tuple<std::string, int, int, uint32_t>>{
                           {"Red", 10, 20, ReadableOn(kRed, kPageGround)}, {"plain", 10 + 3 * Width("a"), 20, kBlack}}));
    std::unique_ptr<CItemObj> copy(item.Clone());
    // typeid compares the exact class of the object, so a copy that kept the colour item's class
    // would fail.
    EXPECT_EQ(typeid(*copy), typeid(CItem)) << "a copy is a plain text item";
}

// A colour that reads on its ground stays; one that does not takes the
// nearest shade of its own hue that reads well: deeper on a light ground, paler on
// a dark one, its channels keeping their order.
TEST(ReadableColor, AColourThatDoesNotReadTakesTheNearestShadeOfItsHueThatDoes)
{
    // The three kept colours already read on their ground and must come back bit for bit. The
    // others need another shade; the last has alpha 0x80 to show that the alpha passes through
    // untouched.
    const struct {
        uint32_t colour, ground;
        bool kept;
    } kCases[] = {
        {0xFFCF00CF, 0xFFFFFFFF, true},  {0xFF000000, 0xFFEEE6D2, true},  {0xFFFF00FF, 0xFF000000, true},
        {0xFFFF00FF, 0xFFFFFFFF, false}, {0xFFFF0000, 0xFFFFFFFF, false}, {0xFFFF8A00, 0xFFFFFFFF, false},
        {0xFFFF00FF, 0xFF00FFFF, false}, {0xFF0000FF, 0xFF000000, false}, {0x80FF6040, 0xFF808080, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour << " on " << c.ground);
        const uint32_t shade = ReadableOn(c.colour, c.ground);
        EXPECT_GE(ContrastRatio(shade, c.ground), kReadableContrast);
        EXPECT_EQ(shade == c.colour, c.kept);
        EXPECT_EQ(shade >> 24, c.colour >> 24) << "alpha kept";
        const auto channel = [](uint32_t argb, int shift) { return argb >> shift & 0xFF; };
        // Shifts 0, 8 and 16 pick blue, green and red. Wherever one channel is lower than another
        // in the colour, it may not be higher in the shade. For 0xFFFF8A00 that means blue <=
        // green <= red; equal is allowed, since going darker or paler can bring channels together.
        for (int a : {0, 8, 16})
            for (int b : {0, 8, 16})
                if (channel(c.colour, a) < channel(c.colour, b)) {
                    EXPECT_LE(channel(shade, a), channel(shade, b)) << "hue kept";
                }
    }
}

TEST_F(ListItemKindsTest, ABarItemDrawsTheSharedBarCutToItsFill)
{
    // The picture belongs to the class and is shared by its items. At 2 pixels wide, half a fill
    // is exactly one pixel.
    ASSERT_TRUE(CItemBar::LoadImage("texture/ui/frame.tga", 2, 2, 0, 0));
    CItemBar item;
    item.SetString("Kip");
    // A fill above 1 is not taken, and the scale reads as the default.
    item.SetScale(1.5f);
    EXPECT_EQ(item.GetScale(), CItemBar::kDefaultFill);
    item.SetScale(0.5f);
    EXPECT_EQ(item.GetScale(), 0.5f);
    Frame([&] { item.Render(10, 20); });
    const auto sprites = CallsOf(VLDrawKind::Sprite);
    // One sprite has the full width of 2 and the other is cut to 2 * 0.5 = 1. The assert stops the
    // test before it indexes a missing sprite.
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].x2 - sprites[0].x1, 2);
    EXPECT_EQ(sprites[1].x2 - sprites[1].x1, 1) << "the bar at half its width";
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(std::get<0>(Texts()[0]), "Kip");
    // The shared picture outlives the item, so it is unloaded here and does not carry over to
    // other tests.
    CItemBar::GetBarImage().UnLoadImage();
}

TEST_F(ListItemKindsTest, PictureItemsDrawTheirTextsAndHints)
{
    CHintGraph hint(1);
    EXPECT_FALSE(hint.HasHint()) << "an empty hint is no hint";
    hint.SetHint("Gold");
    EXPECT_TRUE(hint.HasHint());
    Frame([&] { hint.RenderHint(10, 20); });
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(std::get<0>(Texts()[0]), "Gold");
    // The hint must start at 41 or further right, beside the spot given to RenderHint and not on
    // it.
    EXPECT_GE(std::get<1>(Texts()[0]), 10 + 32 - 1);

    CTextGraph friendEntry(1);
    // The picture is only 4 pixels wide, so the text at x 30 below shows a fixed offset; one taken
    // from the picture's width would give 14.
    friendEntry.GetImage()->LoadImage("texture/ui/frame.tga", 4, 4);
    friendEntry.SetString("Kip");
    CNoteGraph note(1);
    note.SetString("3");
    note.SetTextX(7);
    note.SetTextY(9);
    note.SetColor(kRed);
    Frame([&] {
        friendEntry.Render(10, 20);
        note.Render(100, 200);
    });
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(std::get<1>(texts[0]), 30) << "20 pixels right of the picture's left edge";
    // The note's text offsets are added to the place it is drawn at: 100 + 7 and 200 + 9.
    EXPECT_EQ(texts[1], std::make_tuple(std::string("3"), 107, 209, kRed));
    // The note has no picture loaded and draws its text alone; the one sprite is the friend
    // entry's.
    EXPECT_EQ(CallsOf(VLDrawKind::Sprite).size(), 1u);
    std::unique_ptr<CItemObj> copy(friendEntry.Clone());
    EXPECT_EQ(typeid(*copy), typeid(CGraph)) << "a copy is a plain picture";
}

} // namespace
