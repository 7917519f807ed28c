// The display above heads, read back from the draw recorder: the name and
// guild lines, monster levels, ships, bubbles, the booth frame, expressions
// and the debug view; and the names' letters over the sea, read back from
// the screen.
#include "support/GameUIFixture.h"

#include "engine/VLRender.h"
#include "gui/controls/CItemEx.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "ui/CBoatMgr.h"
#include "ui/CHeadSay.h"
#include "world/CCharacter.h"

#include "support/LetterContrast.h"
#include "support/SavedValue.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using GUI::CHeadSay;
using Vexlor::VLDrawCall;
using Vexlor::VLDrawKind;

namespace {

// The camera set in SetUp looks straight at this point, so its projection, kept in m_ax and m_ay,
// anchors the expected text positions.
const D3DXVECTOR3 kFeet(10.0f, 10.0f, 0.0f);

// Gives each test a started UI with the draw recorder on, a player of level 20 and a second
// character, Wolf, whose display is under test. A test changes Wolf, calls Render for one pass and
// then inspects the returned texts, or Fills for the same pass.
class CHeadSayTest : public GameUIFixture {
protected:
    void SetUp() override
    {
        GameUIFixture::SetUp();
        ASSERT_TRUE(Start());
        Vexlor::g_Render.GetRecorder().Enable(true);
        Vexlor::g_Render.SetCurrentView(1, 0);
        Vexlor::g_Render.LookAt(D3DXVECTOR3(10.0f, -10.0f, 15.0f), D3DXVECTOR3(10.0f, 10.0f, 0.0f), 1);
        m_pHuman = std::make_unique<CCharacter>();
        m_pCha = std::make_unique<CCharacter>();
        m_pHuman->GetChaAttr().Set(SChaAttr::kLevel, 20);
        g_stBoatMgr.SetHuman(m_pHuman.get());
        m_pCha->SetName("Wolf");
        m_pCha->GetHeadSay()->SetIsShowName(true);
        ASSERT_TRUE(Vexlor::g_Render.WorldToScreen(kFeet.x, kFeet.y, kFeet.z, &m_ax, &m_ay));
    }
    void TearDown() override
    {
        // The manager was handed a bare pointer, so it has to let go of the player before the
        // player is destroyed.
        g_stBoatMgr.SetHuman(nullptr);
        m_pCha.reset();
        m_pHuman.reset();
        Vexlor::g_Render.GetRecorder().Enable(false);
        GameUIFixture::TearDown();
    }

    // One pass of the character's display; its text calls (outlines left out).
    std::vector<VLDrawCall> Render(CCharacter& cha)
    {
        // Emptying the recorder first limits the result, and a later call of Fills, to this single
        // pass.
        Vexlor::g_Render.GetRecorder().Clear();
        GUI::CGuiRender::I().SetScreenScale(false);
        cha.GetHeadSay()->Render(kFeet);
        GUI::CGuiRender::I().SetScreenScale(true);
        std::vector<VLDrawCall> texts;
        std::vector<VLDrawCall> all = Vexlor::g_Render.GetRecorder().GetCalls();
        // A text is skipped while the next call repeats it within 2 pixels on both axes, so only
        // the last of a run is kept. That one is the letters themselves, with their true colour
        // and position.
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].kind != VLDrawKind::Text)
                continue;
            // An outlined text is drawn nine times, the outline's eight copies
            // a pixel around the letters first (two apart in turn); a shadowed
            // one twice.
            if (i + 1 < all.size() && all[i + 1].kind == VLDrawKind::Text && all[i + 1].text == all[i].text &&
                std::abs(all[i + 1].x1 - all[i].x1) <= 2 && std::abs(all[i + 1].y1 - all[i].y1) <= 2)
                continue;
            texts.push_back(all[i]);
        }
        return texts;
    }
    static std::vector<std::string> Words(const std::vector<VLDrawCall>& calls)
    {
        std::vector<std::string> words;
        for (const VLDrawCall& call : calls)
            words.push_back(call.text);
        return words;
    }
    // Counts the calls of the last pass, other than texts, that use the bubble's background
    // colour; each match adds 1.
    static int Fills()
    {
        int count = 0;
        for (const VLDrawCall& call : Vexlor::g_Render.GetRecorder().GetCalls())
            count += call.kind != VLDrawKind::Text && call.colour == CHeadSay::GetBkgColor();
        return count;
    }

    std::unique_ptr<CCharacter> m_pHuman;
    std::unique_ptr<CCharacter> m_pCha;
    int m_ax = 0;
    int m_ay = 0;
    testsupport::SavedValue<bool> m_debug{GUI::g_bHeadSayDebug, false};
};

// The player is level 20, so 30 is exactly ten above and still readable, while 31 turns into
// question marks.
TEST_F(CHeadSayTest, AMonsterShowsItsLevelUpToTenAboveThePlayer)
{
    m_pCha->SetCtrlType(CCharacter::kCtrlMonster);
    m_pCha->GetChaAttr().Set(SChaAttr::kLevel, 30);
    EXPECT_EQ(Words(Render(*m_pCha)), std::vector<std::string>{"Lv30 Wolf"});
    m_pCha->GetChaAttr().Set(SChaAttr::kLevel, 31);
    EXPECT_EQ(Words(Render(*m_pCha)), std::vector<std::string>{"??? Wolf"});

    g_stBoatMgr.SetHuman(nullptr);
    EXPECT_EQ(Words(Render(*m_pCha)), std::vector<std::string>{"??? Wolf"}) << "the level read last time";
}

TEST_F(CHeadSayTest, AGuildWithoutMottoShowsItsNameAloneAndLiftsTheNameLine)
{
    m_pCha->SetGuildName("Tide");
    std::vector<VLDrawCall> texts = Render(*m_pCha);
    ASSERT_EQ(Words(texts), (std::vector<std::string>{"Tide", "Wolf"}));
    EXPECT_EQ(texts[0].y1, m_ay - 14);
    EXPECT_EQ(texts[1].y1, m_ay - 28);
    // The line is centred: half its width, rounded down, lies left of the projected point.
    EXPECT_EQ(texts[0].x1, m_ax - GUI::CGuiFont::I().GetWidth("Tide") / 2);

    m_pCha->SetGuildMotto("Onward");
    m_pCha->SetMottoName("brave");
    texts = Render(*m_pCha);
    EXPECT_EQ(Words(texts), (std::vector<std::string>{"Tide", "(", "Onward", ")", "Wolf", "(", "brave", ")"}));
    // Index 6 is the name's motto, after four guild pieces, the name and its opening bracket.
    EXPECT_EQ(texts[6].colour, 0xff000000u) << "the motto piece is black";
}

TEST_F(CHeadSayTest, AShipShowsItsCommandersNameAndItsOwnInBrackets)
{
    // Type 2 makes the character display as a ship, so the commander's name leads the line and the
    // ship's own name follows in square brackets.
    m_pCha->SetChaType(2);
    m_pCha->SetCommName("Ann");
    m_pCha->SetName("Gull");
    const std::vector<VLDrawCall> texts = Render(*m_pCha);
    ASSERT_EQ(Words(texts), (std::vector<std::string>{"Ann", "[", "Gull", "]"}));
    EXPECT_EQ(texts[2].colour, 0xff03fdbdu);
    // A piece starts where the one before it ends, with no gap, so the bracket's left edge is the
    // commander's left edge plus that name's width.
    EXPECT_EQ(texts[1].x1, texts[0].x1 + GUI::CGuiFont::I().GetWidth("Ann")) << "pieces follow each other";
}

// A ship's names read over the shallow sea's bright blue as over the deep
// sea's dark one: the letters' edges stand out from what lies around them.
TEST_F(CHeadSayTest, NamesReadOverTheBrightAndTheDarkSea)
{
    m_pCha->SetChaType(2);
    m_pCha->SetCommName("Harbour Keeper");
    m_pCha->SetName("Harbour tender");
    m_pCha->SetMottoName("steady");
    for (const uint32_t sea : {0xFF2F9EFCu, 0xFF0A0A7Du}) {
        SCOPED_TRACE(sea);
        // The sea has to be painted before the names, or it would cover them.
        Vexlor::g_Render.FillRect(0, 0, Vexlor::g_Render.GetScrWidth(), Vexlor::g_Render.GetScrHeight(), sea);
        const std::vector<VLDrawCall> texts = Render(*m_pCha);
        // One piece for the commander, three for the bracketed ship name and three for the
        // bracketed motto.
        ASSERT_EQ(texts.size(), 7u);
        // A swatch of each text's colour in the top row, as the screen's
        // depth renders it.
        for (size_t i = 0; i < texts.size(); ++i)
            Vexlor::g_Render.FillRect(int(i) * 4, 0, int(i) * 4 + 4, 4, texts[i].colour);
        Vexlor::g_Render.Present();
        ASSERT_TRUE(Vexlor::g_Render.CaptureScreen("sea.bmp"));
        const testsupport::BmpImage shot("sea.bmp");
        for (size_t i = 0; i < texts.size(); ++i) {
            const VLDrawCall& text = texts[i];
            // A bracket's thin strokes are all smoothed edge, with no pixel
            // of the ink itself to measure from; the words have.
            if (text.text.size() < 2)
                continue;
            // Swatch i spans x from 4i to 4i + 3, so this pixel lies inside it: for the third
            // text, x is 9 within 8 to 11. Reading the ink from the picture compares it with
            // letters that went through the same colour conversion.
            const uint32_t ink = shot.At(int(i) * 4 + 1, 1);
            EXPECT_GE(testsupport::LettersStandingOut(shot, ink, text.x1, text.y1, text.x2, text.y2,
                                                      GUI::kReadableContrast),
                      0.95)
                << text.text;
        }
    }
}

// The scale starts at 0.1 and gains 0.2 a pass, so pass 0 gives 0.3 and pass 3 gives 0.9; pass 4
// would reach 1.1 and is held at 1. Near the end it is 0.2 times the passes left. The name stays
// hidden for the whole run of kShowTime passes.
TEST_F(CHeadSayTest, ABubbleGrowsShrinksAndHidesTheNameUntilItEnds)
{
    CHeadSay* head = m_pCha->GetHeadSay();
    head->AddItem(std::make_unique<GUI::CItemEx>("hello there", 0xffffffff));
    EXPECT_FLOAT_EQ(head->GetBubbleScale(), 0.1f);
    std::vector<float> scales;
    for (int pass = 0; pass < CHeadSay::kShowTime; ++pass) {
        const std::vector<VLDrawCall> texts = Render(*m_pCha);
        for (const VLDrawCall& call : texts)
            EXPECT_NE(call.text, "Wolf") << "pass " << pass;
        EXPECT_EQ(Fills(), 1) << "the bubble's background, pass " << pass;
        scales.push_back(head->GetBubbleScale());
    }
    EXPECT_FLOAT_EQ(scales[0], 0.3f);
    EXPECT_FLOAT_EQ(scales[3], 0.9f);
    EXPECT_FLOAT_EQ(scales[4], 1.0f) << "capped";
    // Pass numbers start at 0, so 96 passes have run here and 4 of the 100 remain; 4 times 0.2 is
    // 0.8.
    EXPECT_FLOAT_EQ(scales[95], 0.8f) << "passes left 4";
    EXPECT_FLOAT_EQ(scales[98], 0.2f);
    EXPECT_EQ(head->GetBubbleLeft(), 0);
    EXPECT_EQ(Words(Render(*m_pCha)), std::vector<std::string>{"Wolf"}) << "the name returns";

    head->AddItem(std::make_unique<GUI::CItemEx>("again", 0xffffffff));
    // The reset drops the running bubble at once but keeps the name and its visibility, as the
    // next pass shows.
    m_pCha->Reset();
    EXPECT_EQ(head->GetBubbleLeft(), 0) << "a reused character says nothing";
    EXPECT_EQ(Words(Render(*m_pCha)), std::vector<std::string>{"Wolf"});
}

TEST_F(CHeadSayTest, TheBoothFrameIsAtLeastFortyPixelsAndItsEdgeIsOutside)
{
    CHeadSay* head = m_pCha->GetHeadSay();
    head->RenderShopName("ab", 300, 200);
    const int edge = CHeadSay::GetShopImage(0)->GetWidth();
    const int height = CHeadSay::GetShopImage(0)->GetHeight();
    // The short name is given the minimum width of 40, which puts 20 pixels on either side of x
    // 300; the frame then begins one edge width further left.
    const int left = 300 - 20 - CHeadSay::GetEdgeWidth();
    const int right = left + 40 + edge;
    // The hit area excludes its borders: left + 1 and right - 1 are inside, left and right are
    // not. Vertically the frame stands on y 200, so 199 is inside and 200 outside.
    EXPECT_TRUE(head->InShopName(left + 1, 200 - height + 1));
    EXPECT_TRUE(head->InShopName(right - 1, 199));
    EXPECT_FALSE(head->InShopName(left, 190)) << "the left edge";
    EXPECT_FALSE(head->InShopName(right, 190)) << "the right edge";
    EXPECT_FALSE(head->InShopName(300, 200)) << "the bottom edge";

    // The booth name is drawn here with the no-stall permission cleared and a stall name set.
    m_pCha->GetPermission().Reset(CSkillStateMgr::kPermitNoStall);
    m_pCha->SetStallName("Fish");
    const std::vector<VLDrawCall> texts = Render(*m_pCha);
    ASSERT_EQ(Words(texts), (std::vector<std::string>{"Fish", "Wolf"}));
    // Without a booth the name would start 14 pixels above the projected point; the frame pushes
    // it up by its own height as well.
    EXPECT_EQ(texts[1].y1, m_ay - height - 14) << "the name block stands on the booth frame";
}

// An accepted expression lasts kShowTime passes and moves on one picture every four. A number out
// of range, such as -1 or 50, is refused with false and must leave the picture and the remaining
// time alone.
TEST_F(CHeadSayTest, AnExpressionRunsItsCourseAndAWrongNumberLeavesIt)
{
    CHeadSay* head = m_pCha->GetHeadSay();
    EXPECT_FALSE(head->SetFaceID(-1));
    ASSERT_TRUE(head->SetFaceID(3));
    for (int pass = 0; pass < 4; ++pass)
        Render(*m_pCha);
    EXPECT_EQ(head->GetFaceFrame(), 1) << "every fourth pass";
    EXPECT_FALSE(head->SetFaceID(50));
    EXPECT_EQ(head->GetFacePic(), CHeadSay::GetFaceImage(3));
    EXPECT_EQ(head->GetFaceLeft(), CHeadSay::kShowTime - 4) << "the running expression goes on";
}

// In the debug view the log name replaces all other lines, even the guild just set, and takes the
// lowest place, 14 pixels up.
TEST_F(CHeadSayTest, TheDebugViewShowsTheLogNameAndLifeWithoutMaximumChangesNothing)
{
    GUI::g_bHeadSayDebug = true;
    m_pCha->SetGuildName("Tide");
    const std::vector<VLDrawCall> texts = Render(*m_pCha);
    ASSERT_EQ(Words(texts), std::vector<std::string>{m_pCha->GetLogName()});
    EXPECT_EQ(texts[0].y1, m_ay - 14);

    CHeadSay* head = m_pCha->GetHeadSay();
    head->SetLifeNum(5, 10);
    const float ratio = head->GetLifeRatio();
    // A maximum of 0 gives nothing to divide by, so the ratio from 5 of 10 has to survive. With a
    // valid maximum the ratio is held between 0 and 1: -3 of 10 gives 0 and 30 of 10 gives 1.
    head->SetLifeNum(7, 0);
    EXPECT_EQ(head->GetLifeRatio(), ratio);
    head->SetLifeNum(-3, 10);
    EXPECT_EQ(head->GetLifeRatio(), 0.0f);
    head->SetLifeNum(30, 10);
    EXPECT_EQ(head->GetLifeRatio(), 1.0f);
}

TEST_F(CHeadSayTest, LongNamesAreCutBeforeAHalfCharacter)
{
    std::string guild(62, 'g');
    // These two bytes form one double-byte character and bring the name to 64 bytes. Dropping only
    // the last byte would leave half a character, so both must go and the 62 letters remain.
    guild += "\xD6\xD0";
    m_pCha->SetGuildName(guild.c_str());
    const std::vector<VLDrawCall> texts = Render(*m_pCha);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, std::string(62, 'g'));
}

} // namespace
