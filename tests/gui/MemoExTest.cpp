// The quest page: description markup and wrapping, objective lines, reward
// titles, pictures and selection, and pages from hostile records.
#include "GuiFixture.h"

#include "base/GameConfig.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/CScroll.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "ui/CBoxMgr.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "support/ShownBox.h"

using namespace GUI;
using Vexlor::VLDrawKind;

namespace {

// Hands quest records to a CMemoEx and checks the pieces it lays out, then the sprites, texts,
// cursor requests and selection that follow from them. RewardPage makes the usual record; a test
// alters it, passes it to SetMisPage and reads the result through GetPiece and PiecesOf, or
// renders a frame and reads it through SpritesOf. Reward and objective names come from the record
// sets that SetUp loads, so these must be there before a page is laid out. Init empties the page
// and drops the selection, and tests call it where a later layout has to start afresh.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGrey = 0xFF808080;

// (text, colour, column, line) of a piece.
using Piece = std::tuple<std::string, uint32_t, int, int>;

stNetMisPage RewardPage(uint8_t mode)
{
    // Zeroing the record leaves it with no objectives and ends both strings.
    stNetMisPage page{};
    std::strcpy(page.szName, "Apples");
    std::strcpy(page.szDesp, "Bring <r3 apples> to me");
    page.byPrizeSelType = mode;
    page.byPrizeNum = 2;
    // A prize is its type and two parameters. For money the first is the amount; for an item the
    // first is its id and the second its count, so {kItem, 2, 3} reads "3 [Apple]".
    page.MisPrize[0] = {stNetMisPrize::kMoney, 100, 0};
    page.MisPrize[1] = {stNetMisPrize::kItem, 2, 3};
    return page;
}

class MemoExTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The cursor request and the table flag are shared by the whole process, so TearDown puts
        // both back for the tests that follow.
        m_savedCursor = CFormMgr::GetCursorRequest();
        m_savedBinary = g_bBinaryTable;
        g_bBinaryTable = false;
        const std::string tables = testsupport::SampleTables();
        m_items = std::make_unique<CItemRecordSet>(0, 6000, 128);
        m_chas = std::make_unique<CChaRecordSet>(0, 1200, 128);
        // A failed load leaves SetUp at once with m_form and m_memo still null. GoogleTest then
        // skips the test body but still runs TearDown, which touches neither pointer.
        ASSERT_TRUE(m_items->LoadRawDataInfo((tables + "iteminfo").c_str(), false));
        ASSERT_TRUE(m_chas->LoadRawDataInfo((tables + "Characterinfo").c_str(), false));
        // A box left open by an earlier test would otherwise be the one ShownMsgBox finds.
        testsupport::CloseMsgBoxes();
        testsupport::WriteFile("texture/icon/apple.tga", testsupport::MakeTga(32, 32, 0xFF40C040));
        m_form = MakeForm("frmMission", 100, 100, 400, 500);
        m_memo = MakeControl<CMemoEx>(m_form, "memMission", 10, 20, 340, 420, false);
        m_memo->GetScroll()->SetSize(16, 420);
        m_memo->SetPageShowNum(40);
        m_memo->Init();
    }
    void TearDown() override
    {
        testsupport::CloseMsgBoxes();
        CFormMgr::SetCursorRequest(m_savedCursor);
        GuiFixture::TearDown();
        // The record sets are released after the base teardown, so they outlive whatever it takes
        // down.
        m_chas.reset();
        m_items.reset();
        g_bBinaryTable = m_savedBinary;
    }

    // The pieces of a text laid out from the first piece of an empty page;
    // that piece's colour is the caller's, given here as black.
    std::vector<Piece> Layout(const std::string& text)
    {
        m_memo->Init();
        int n = 0;
        int line = 0;
        int col = 0;
        // n, line and col are both input and output. On return n is the index of the last piece,
        // not a count, which is why the loop below runs to i <= n.
        m_memo->LayoutText(text.c_str(), n, line, col, 0, CMemoEx::kPageColumns, kBlack);
        std::vector<Piece> pieces;
        for (int i = 0; i <= n; ++i) {
            const auto& p = m_memo->GetPiece(i);
            pieces.emplace_back(p.strText, i == 0 ? kBlack : p.dwColor, p.wCol, p.wLine);
        }
        return pieces;
    }
    std::vector<const CMemoEx::stPiece*> PiecesOf(uint8_t kind) const
    {
        // The pointers lead into the memo's own pieces, so they have to be read before the next
        // Init or SetMisPage changes the page.
        std::vector<const CMemoEx::stPiece*> pieces;
        for (int i = 0; i < m_memo->GetPieceCount(); ++i)
            if (m_memo->GetPiece(i).byKind == kind)
                pieces.push_back(&m_memo->GetPiece(i));
        return pieces;
    }
    // Where the last frame drew the pictures of this file.
    std::vector<Vexlor::VLDrawCall> SpritesOf(const std::string& file) const
    {
        std::vector<Vexlor::VLDrawCall> found;
        // The match is on part of the name: "icon/" finds every icon, "icon/apple.tga" just the
        // one.
        for (const auto& call : CallsOf(VLDrawKind::Sprite))
            if (call.text.find(file) != std::string::npos)
                found.push_back(call);
        return found;
    }

    int m_savedCursor = 0;
    bool m_savedBinary = false;
    std::unique_ptr<CItemRecordSet> m_items;
    std::unique_ptr<CChaRecordSet> m_chas;
    CForm* m_form = nullptr;
    CMemoEx* m_memo = nullptr;
};

TEST_F(MemoExTest, DescriptionMarkupColoursWordsAndWrapsThemAtTheWidth)
{
    const std::string a29(29, 'a');
    const std::string x40(40, 'x');
    // Columns count characters, and a piece normally ends in an added space. "Bring " takes 6, so
    // the red piece starts at 6, and its 9 characters put "to me " at 15. A word too long for the
    // rest of the line moves down whole. A ">" right after the tag ends the colour before any
    // text, so "b" stays black. A letter that is no tag remains in the text. The two-byte
    // characters stay together in one piece and get no added space.
    const struct {
        const char* name;
        std::string text;
        std::vector<Piece> pieces;
    } kCases[] = {
        {"colour span", "Bring <r3 apples> to me",
         {{"Bring ", kBlack, 0, 0}, {"3 apples ", kRed, 6, 0}, {"to me ", kBlack, 15, 0}}},
        {"long word", "short " + x40 + " next",
         {{"short ", kBlack, 0, 0}, {x40 + " ", kBlack, 0, 1}, {"next ", kBlack, 0, 2}}},
        {"tab past the width", a29 + " <tb", {{a29 + " ", kBlack, 0, 0}, {"b ", kBlack, 0, 1}}},
        {"closed tags", "a<r>b<n>c", {{"a ", kBlack, 0, 0}, {"b ", kBlack, 2, 0}, {"c ", kBlack, 0, 1}}},
        {"other letter", "<xyz", {{"xyz ", kBlack, 0, 0}}},
        {"space after a tag", "<r <gx", {{"", kBlack, 0, 0}, {" ", kRed, 0, 0}, {"x ", kGrey, 1, 0}}},
        {"two-byte characters", "\xB4\xAC\xB4\xAC", {{"\xB4\xAC\xB4\xAC", kBlack, 0, 0}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Layout calls Init first, so no case sees the pieces of the one before.
        EXPECT_EQ(Layout(c.text), c.pieces);
    }
}

// An objective whose goal is reached reads in the page's black, not red.
TEST_F(MemoExTest, ObjectiveLinesRightAlignTheirCountsToThirtyTwoColumns)
{
    // The record holds the goal before the current count, while the text shows them the other way
    // round: goal 10 and now 3 read "3/10".
    auto need = [](uint8_t kind, uint16_t id, uint16_t goal, uint16_t now) {
        stNetMisNeed n{};
        n.byType = kind;
        n.stData = {id, goal, now};
        return n;
    };
    stNetMisNeed unterminated{};
    unterminated.byType = stNetMisNeed::kDesp;
    // With no terminator in the field, the text has to stop at the field's 256 bytes.
    std::memset(unterminated.szNeed, 'q', sizeof(unterminated.szNeed));
    // The padding counts visible characters and leaves the markup out. "  Hunt " is 7 and "Unknown
    // ID[0x1F]" 16; 5 spaces and the 4 of "3/10" make 32. Id 31 has no record, so it shows in
    // hexadecimal. A count past its goal is printed as it is, 12/10.
    const struct {
        const char* name;
        stNetMisNeed need;
        std::string text;
    } kCases[] = {
        {"missing type", need(stNetMisNeed::kKill, 31, 10, 3), "  Hunt <rUnknown ID[0x1F]>     <r3/10>"},
        {"item", need(stNetMisNeed::kItem, 2, 5, 1), "  Obtained<r\"Apple\">" + std::string(12, ' ') + "<r1/5>"},
        {"item done", need(stNetMisNeed::kItem, 2, 5, 5), "  Obtained\"Apple\"" + std::string(12, ' ') + "5/5"},
        {"hunt done", need(stNetMisNeed::kKill, 31, 10, 12), "  Hunt Unknown ID[0x1F]    12/10"},
        {"free text", unterminated, "  " + std::string(256, 'q')},
        {"unknown kind", need(9, 0, 0, 0), "  unknown quest log data type!"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CMemoEx::NeedText(c.need), c.text);
    }
}

TEST_F(MemoExTest, RewardModesGiveTheirTitlesAndTheChoice)
{
    // Mode 2 shares the title of mode 0 but offers no choice, so the title alone does not tell
    // whether a reward can be picked.
    const struct {
        uint8_t mode;
        const char* title;
        bool select;
    } kCases[] = {{0, "Quest Rewards(Select one)", true}, {1, "Quest Rewards", false}, {2, "Quest Rewards(Select one)", false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(int{c.mode});
        m_memo->Init();
        m_memo->SetMisPage(RewardPage(c.mode));
        const auto titles = PiecesOf(CMemoEx::pieceTitle);
        ASSERT_EQ(titles.size(), 2u);
        EXPECT_EQ(titles[0]->strText, "Apples");
        EXPECT_EQ(titles[1]->strText, c.title);
        EXPECT_EQ(m_memo->IsSelectReward(), c.select);
    }
    // The checks from here on read the page of the last case, mode 2, which is still laid out.
    const auto rewards = PiecesOf(CMemoEx::pieceReward);
    ASSERT_EQ(rewards.size(), 2u);
    // The money piece carries its amount and the item piece its id; the item's count of 3 appears
    // only in the text.
    EXPECT_EQ(rewards[0]->wParam, 100);
    EXPECT_EQ(rewards[1]->wParam, 2);
    EXPECT_EQ(rewards[0]->wCol, 1);
    EXPECT_EQ(rewards[1]->wLine, rewards[0]->wLine + 2);
    std::vector<std::string> texts;
    // Grey sets the reward texts apart from the black and red words of the description.
    for (const auto* p : PiecesOf(CMemoEx::pieceText))
        if (p->dwColor == kGrey)
            texts.push_back(p->strText);
    EXPECT_EQ(texts, (std::vector<std::string>{"100G ", "3 [Apple] "}));

    Frame([&] { m_memo->Render(); });
    EXPECT_EQ(SpritesOf("icon/gold.tga").size(), 1u);
    EXPECT_EQ(SpritesOf("icon/apple.tga").size(), 1u);
    EXPECT_EQ(SpritesOf("QQ2.tga").size(), 2u) << "a frame under each reward";
}

// The reward frame spans 156 pixels from 4 left of the picture at column 1:
// a long reward text wraps inside it.
TEST_F(MemoExTest, ARewardsTextStaysInsideItsFrame)
{
    stNetMisPage page = RewardPage(1);
    page.MisPrize[0] = {stNetMisPrize::kFame, 5, 0};
    page.MisPrize[1] = {stNetMisPrize::kTradePoint, 12, 0};
    m_memo->SetMisPage(page);
    const int cw = CGuiFont::I().GetWidth("a");
    // Column 1 starts one character width in, the frame 4 pixels left of that, and it is 156 wide.
    const int frameRight = cw - 4 + 156;
    std::string joined;
    for (const auto* p : PiecesOf(CMemoEx::pieceText)) {
        if (p->dwColor != kGrey)
            continue;
        SCOPED_TRACE(p->strText);
        // The space that ends a piece shows nothing, so it may cross the frame's edge and is cut
        // off before measuring. A piece of spaces alone gives an empty word, as npos + 1 wraps to
        // 0.
        const std::string word = p->strText.substr(0, p->strText.find_last_not_of(' ') + 1);
        EXPECT_LE((p->wCol + static_cast<int>(word.size())) * cw, frameRight);
        joined += p->strText;
    }
    // Joining the pieces proves that wrapping has dropped or repeated no word.
    EXPECT_EQ(joined, "5 Reputation points 12 Commerce points ");
}

// Drawn, each reward's words lie inside its frame and right of its picture,
// whether they take one line or two.
TEST_F(MemoExTest, ARewardsWordsAreDrawnInsideItsFrameRightOfItsPicture)
{
    stNetMisPage page = RewardPage(1);
    page.MisPrize[0] = {stNetMisPrize::kFame, 5, 0};
    page.MisPrize[1] = {stNetMisPrize::kMoney, 100, 0};
    m_memo->SetMisPage(page);
    Frame([&] { m_memo->Render(); });
    const std::vector<Vexlor::VLDrawCall> frames = SpritesOf("QQ2.tga");
    ASSERT_EQ(frames.size(), 2u);
    std::vector<Vexlor::VLDrawCall> pictures = SpritesOf("icon/");
    ASSERT_EQ(pictures.size(), 2u);
    int words = 0;
    for (const auto& text : CallsOf(VLDrawKind::Text)) {
        if (text.colour != kGrey)
            continue;
        SCOPED_TRACE(text.text);
        ++words;
        // Frames and pictures are paired by their order of drawing. The words must fit wholly into
        // one frame and start right of that frame's own picture.
        bool inside = false;
        for (size_t k = 0; k < frames.size(); ++k)
            inside = inside || (text.y1 >= frames[k].y1 && text.y2 <= frames[k].y2 && text.x1 >= pictures[k].x2 &&
                                text.x2 <= frames[k].x2);
        EXPECT_TRUE(inside) << text.x1 << "," << text.y1 << " - " << text.x2 << "," << text.y2;
    }
    // The count keeps the loop from passing on no texts at all, and shows that the first reward
    // really wrapped.
    EXPECT_EQ(words, 3) << "\"5 Reputation\", \"points\" and \"100G\"";
}

TEST_F(MemoExTest, AnUnknownRewardShowsTheMessageBoxAndAddsNothing)
{
    stNetMisPage page = RewardPage(1);
    page.byPrizeNum = 1;
    m_memo->SetMisPage(page);
    // The same page with a reward of a known type is the measure: such a reward adds three pieces,
    // its picture, a gap and its text.
    const int withOne = m_memo->GetPieceCount();
    m_memo->Init();
    page.MisPrize[0] = {7, 5, 6};
    m_memo->SetMisPage(page);
    EXPECT_EQ(testsupport::ShownMsgBox().text, "Quest reward notice unknown type!Type[7], Param1[5], Param2[6]!");
    EXPECT_EQ(m_memo->GetPieceCount(), withOne - 3) << "no picture, gap or text for it";
    EXPECT_TRUE(PiecesOf(CMemoEx::pieceReward).empty());
}

TEST_F(MemoExTest, APressOnARewardSelectsItWhenThePageAsksForAChoice)
{
    m_memo->SetIsSelectReward(1);
    m_memo->Init();
    EXPECT_EQ(m_memo->GetSelectReward(), CMemoEx::kNoReward);
    m_memo->SetMisPage(RewardPage(0));
    // The press point comes from where the second reward's picture is drawn, so a frame is needed
    // first.
    Frame([&] { m_memo->Render(); });
    const auto icons = SpritesOf("icon/apple.tga");
    ASSERT_EQ(icons.size(), 1u);
    const int x = icons[0].x1 + 10;
    const int y = icons[0].y1 + 10;

    // Clearing the request first makes sure that the cursor found below was asked for by this
    // move. Hovering asks for it but selects nothing.
    CFormMgr::SetCursorRequest(CFormMgr::kNoCursorRequest);
    EXPECT_TRUE(m_memo->MouseRun(x, y, kMove));
    EXPECT_EQ(CFormMgr::GetCursorRequest(), CMemoEx::kRewardCursor);
    EXPECT_EQ(m_memo->GetSelectReward(), CMemoEx::kNoReward);
    m_memo->MouseRun(x, y, kPress);
    EXPECT_EQ(m_memo->GetSelectReward(), 1);
    Frame([&] { m_memo->Render(); });
    const auto frames = SpritesOf("QQ2.tga");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].srcTop, 0.0f);
    // Both states of the frame share one picture file; the selected one is taken from 39 rows
    // further down.
    EXPECT_EQ(frames[1].srcTop, 39.0f) << "the selected frame under the second reward";

    m_memo->Init();
    EXPECT_EQ(m_memo->GetSelectReward(), CMemoEx::kNoReward);
    m_memo->SetMisPage(RewardPage(1));
    CFormMgr::SetCursorRequest(CFormMgr::kNoCursorRequest);
    // The point is reused because the two pages differ only in their mode.
    m_memo->MouseRun(x, y, kPress);
    EXPECT_EQ(m_memo->GetSelectReward(), CMemoEx::kNoReward) << "every reward is given: nothing to pick";
    EXPECT_EQ(CFormMgr::GetCursorRequest(), CFormMgr::kNoCursorRequest);
}

TEST_F(MemoExTest, APageNeedingMoreThan128PiecesStopsWithALogLine)
{
    stNetMisPage page = RewardPage(0);
    std::string desc;
    // Each "<na" starts a new line with one letter and so uses up pieces quickly. The strict
    // comparison leaves a byte for the terminator: text plus 3 stays below the field's size.
    while (desc.size() + 3 < sizeof(page.szDesp))
        desc += "<na";
    std::strcpy(page.szDesp, desc.c_str());
    m_memo->SetMisPage(page);
    EXPECT_EQ(m_memo->GetPieceCount(), CMemoEx::kMaxPieces);
    EXPECT_NE(ReadLog("gui").find("needs more than 128 pieces"), std::string::npos);
    // Laying out again without Init in between must not push the count past the limit either.
    m_memo->SetMisPage(page);
    EXPECT_EQ(m_memo->GetPieceCount(), CMemoEx::kMaxPieces);
    Frame([&] { m_memo->Render(); });
}

TEST_F(MemoExTest, HostileCountsAndUnterminatedTextsStayInsideTheRecord)
{
    stNetMisPage page{};
    std::memset(page.szName, 'n', sizeof(page.szName));
    std::memset(page.szDesp, 'd', sizeof(page.szDesp));
    // Both counts far exceed their arrays, so the memo has to stop at the 8 entries each array
    // holds.
    page.byNeedNum = 200;
    page.byPrizeNum = 200;
    for (auto& need : page.MisNeed) {
        need.byType = stNetMisNeed::kDesp;
        std::memset(need.szNeed, 'q', sizeof(need.szNeed));
    }
    for (auto& prize : page.MisPrize)
        prize = {stNetMisPrize::kFame, 9, 0};
    m_memo->SetMisPage(page);
    // Piece 0 is the page's name, cut at the 32 bytes of its unterminated field.
    EXPECT_EQ(m_memo->GetPiece(0).strText, std::string(32, 'n'));
    EXPECT_EQ(PiecesOf(CMemoEx::pieceReward).size(), 8u);
    int needs = 0;
    for (const auto* p : PiecesOf(CMemoEx::pieceText))
        needs += p->strText.rfind("qqq", 0) == 0;
    EXPECT_EQ(needs, 8);
    Frame([&] { m_memo->Render(); });
    // Each reward's text takes two lines in its frame: the last rewards lie
    // below the memo's clip.
    EXPECT_GT(SpritesOf("icon/points.tga").size(), 0u);
    EXPECT_LE(SpritesOf("icon/points.tga").size(), 8u);

    // Any byte of a valid record flipped still gives a bounded page.
    const stNetMisPage valid = RewardPage(0);
    // One byte is inverted at a time, so counts, types, ids and terminators all go wrong in turn:
    // a reward count of 2, for one, becomes 253. The assertion names the byte and stops at the
    // first page over the limit.
    for (size_t i = 0; i < sizeof(valid); ++i) {
        stNetMisPage flipped = valid;
        reinterpret_cast<unsigned char*>(&flipped)[i] ^= 0xFF;
        m_memo->Init();
        m_memo->SetMisPage(flipped);
        ASSERT_LE(m_memo->GetPieceCount(), CMemoEx::kMaxPieces) << "byte " << i;
    }
}

TEST_F(MemoExTest, CopiesTakeTheSettingsButNotThePage)
{
    m_memo->SetMargin(3, 5, 7, 9);
    m_memo->SetRowHeight(18);
    // A height of 0 is ignored, so the copy below still gets 18.
    m_memo->SetRowHeight(0);
    m_memo->SetMisPage(RewardPage(0));
    auto* copy = static_cast<CMemoEx*>(m_memo->Clone());
    EXPECT_EQ(copy->GetRowHeight(), 18);
    EXPECT_EQ(copy->GetPieceCount(), 0);
    auto* other = new CMemoEx(*m_form);
    EXPECT_TRUE(other->CopyFrom(m_memo));
    // A form is no CMemoEx, so there is nothing to copy and the answer is false.
    EXPECT_FALSE(other->CopyFrom(m_form));
    m_memo->SetTextColor(0xFF123456);
    m_memo->SetAlpha(0x80);
    // The alpha replaces the colour's top byte and leaves the rest: 0xFF123456 becomes 0x80123456.
    EXPECT_EQ(m_memo->GetTextColor(), 0x80123456u);
}

} // namespace
