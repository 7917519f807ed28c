/*
 * Draws what floats over a character's head, working upward from an anchor that Render projects
 * from the top of the head. Parts drawn above the anchor either lift it or report their height, so
 * the order of flag, booth name, name block or bubble, expression and debug lines decides the
 * stacking. The life bar is the exception and hangs below the feet. AddItem, SetFaceID and
 * SetLifeNum just store state; countdowns and animation advance inside the drawing calls. The
 * pictures and frame measures are shared by all instances, and Init must have measured the booth
 * frame before framed text is drawn.
 */
#include "ui/CHeadSay.h"

#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "gui/controls/CItemEx.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "platform/Gbk.h"
#include "tables/CChaRecordSet.h"
#include "tables/CSkillStateRecord.h"
#include "ui/CBoatMgr.h"
#include "world/CCharacter.h"
#include "world/CSkillStateMgr.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace GUI {

bool g_bHeadSayDebug = false;

namespace {

enum HeadSayText { kTextHeightSample = 489 };
constexpr const char* kFlagFile = "texture/ui/flag.tga";
constexpr int kUIFont = 0;
constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kBlack = 0xff000000;
constexpr uint32_t kShipNameColor = 0xff03fdbd;
constexpr uint32_t kLifeColor = 0xa0ffffff;
constexpr int kLineStep = 14;
constexpr int kPartStep = 20;
constexpr int kMinFrameWidth = 40;
constexpr int kTextRise = 100;
constexpr int kLifeBelowFeet = 20;
constexpr float kLifeShiftPerPixel = 0.02f;
// A monster more than this many levels above the player has its level hidden.
constexpr int kMaxLevelSeen = 10;
constexpr size_t kPieceBytes = 63;
constexpr float kBubbleGrowth = 0.2f;

// A piece of the name or guild line: at most 63 bytes, never half a
// two-byte character.
std::string Piece(const char* text)
{
    std::string piece = text ? text : "";
    if (piece.size() > kPieceBytes) {
        // Looks at the last byte that would be kept, index 62. If a two-byte character starts
        // there, the cut moves to 62 bytes, since its second byte would be lost.
        const bool splits = platform::IsLeadByteAt(piece.c_str(), piece.size(), kPieceBytes - 1);
        piece.resize(splits ? kPieceBytes - 1 : kPieceBytes);
    }
    return piece;
}

struct LinePiece {
    std::string text;
    uint32_t color;
    // The ring around the letters, so that they read over the bright sea,
    // sand and sky as well as over the dark.
    uint32_t outline;
};

// Draws the pieces one after another, the whole line centred on x.
template <size_t N>
void RenderLine(const std::array<LinePiece, N>& pieces, int x, int y)
{
    // The widths are measured first because the start depends on their total. With widths 30, 0
    // and 50 around x = 400 the line starts at 360 and the last piece at 390. An empty piece takes
    // no room and is not drawn, so callers pass "" for a part that does not apply.
    CGuiFont& font = CGuiFont::I();
    std::array<int, N> widths{};
    int total = 0;
    for (size_t i = 0; i < N; ++i) {
        widths[i] = pieces[i].text.empty() ? 0 : font.GetWidth(pieces[i].text.c_str());
        total += widths[i];
    }
    int left = x - total / 2;
    for (size_t i = 0; i < N; ++i) {
        const LinePiece& p = pieces[i];
        if (!p.text.empty())
            font.RenderOutline(kUIFont, p.text.c_str(), left, y, p.color, p.outline);
        left += widths[i];
    }
}

// The player's level, kept from the last time the player's character was
// there.
int PlayerLevel()
{
    // Zero until a human has been seen once; until then a monster above level 10 already counts as
    // too high.
    static int s_nLevel = 0;
    if (const CCharacter* human = g_stBoatMgr.GetHuman())
        s_nLevel = human->GetChaAttr().Get(SChaAttr::kLevel);
    return s_nLevel;
}

// A boat shows GetCommName here, because _RenderNameLine puts its GetName in brackets at the end
// of the line.
std::string NameText(const CCharacter& cha)
{
    if (cha.IsBoat())
        return Piece(cha.GetCommName());
    if (!cha.IsMonster())
        return Piece(cha.GetName());
    const int level = cha.GetChaAttr().Get(SChaAttr::kLevel);
    // Room for a full piece, the terminator and a prefix: "Lv", the longest int (11 characters)
    // and a space make 14 of the 16 spare bytes.
    char text[kPieceBytes + 1 + 16];
    if (level - PlayerLevel() > kMaxLevelSeen)
        std::snprintf(text, sizeof(text), "??? %s", Piece(cha.GetName()).c_str());
    else
        std::snprintf(text, sizeof(text), "Lv%d %s", level, Piece(cha.GetName()).c_str());
    // The prefix counts toward the 63 bytes as well, so a long monster name loses its tail here.
    return Piece(text);
}

// Top of the filled rectangle, top of the text and line step of a bubble of
// one to three lines, plain and with faces.
struct BubbleLayout {
    // Both tops count upward from the anchor, so a larger number lies higher on the screen; the
    // text starts two pixels under the rectangle's top.
    int top;
    int textTop;
    int step;
};
constexpr BubbleLayout kPlainBubble[3] = {{38, 36, 12}, {56, 54, 12}, {74, 72, 12}};
constexpr BubbleLayout kFaceBubble[3] = {{52, 50, 32}, {64, 62, 24}, {96, 94, 24}};

// The bubble grows by a fifth each pass and shrinks over its last four.
float NextBubbleScale(float scale, int passesLeft)
{
    // Gives the size for the next pass, not the one just drawn. From 0.1 a bubble goes 0.3, 0.5,
    // 0.7, 0.9 and then stays at 1. With 4, 3, 2 and 1 passes left it is 0.8, 0.6, 0.4 and 0.2, so
    // the final pass draws at a fifth.
    scale = std::min(scale + kBubbleGrowth, 1.0f);
    if (passesLeft >= 1 && passesLeft <= 4)
        scale = 0.2f * static_cast<float>(passesLeft);
    return scale;
}

} // namespace

CHeadSay::CHeadSay(CCharacter* owner) : m_pOwner(owner) {}

CHeadSay::~CHeadSay() = default;

CGuiPic* CHeadSay::GetFaceImage(int n)
{
    static std::array<CGuiPic, kFaceCount> s_Faces;
    return n >= 0 && n < kFaceCount ? &s_Faces[static_cast<size_t>(n)] : nullptr;
}

CGuiPic* CHeadSay::GetShopImage(int n)
{
    static std::array<CGuiPic, kShopImageCount> s_Shop;
    return n >= 0 && n < kShopImageCount ? &s_Shop[static_cast<size_t>(n)] : nullptr;
}

CGuiPic* CHeadSay::GetLifeImage()
{
    static CGuiPic s_Life(nullptr, 2);
    return &s_Life;
}

CGuiPic* CHeadSay::GetFlagPic()
{
    static CGuiPic s_Flag;
    return &s_Flag;
}

bool CHeadSay::Init()
{
    GetFlagPic()->LoadImage(kFlagFile, kFlagSize, kFlagSize, 0, 0, 0, 1.0f, 1.0f);
    const CGuiPic* edge = GetShopImage(0);
    // One less than the picture's width, so the middle piece overlaps the left edge by one column.
    s_nEdgeWidth = edge->GetWidth() - 1;
    // Centres a text line in the frame's height; the sample string serves for its height alone. A
    // frame 24 high with letters 12 high gives an offset of 6.
    s_nTextOffset = (edge->GetHeight() - CGuiFont::I().GetHeight(g_StringSet.GetString(kTextHeightSample))) / 2;
    return true;
}

bool CHeadSay::Clear()
{
    GetLifeImage()->UnLoadImage();
    for (int n = 0; n < kFaceCount; ++n)
        GetFaceImage(n)->UnLoadImage();
    GetFlagPic()->UnLoadImage();
    return true;
}

void CHeadSay::AddItem(std::unique_ptr<CItemEx> item)
{
    // The former bubble's text is destroyed, and count and size start over even if that bubble was
    // still showing.
    m_pItem = std::move(item);
    m_nBubbleLeft = kShowTime;
    m_fBubbleScale = kBubbleStartScale;
}

bool CHeadSay::SetFaceID(int n)
{
    CGuiPic* face = GetFaceImage(n);
    if (!face)
        return false;
    m_nFaceFrame = 0;
    m_nFaceTick = 0;
    m_nFaceLeft = kShowTime;
    m_pFacePic = face;
    return true;
}

void CHeadSay::SetLifeNum(int hp, int maxHp)
{
    // Guards the division below.
    if (maxHp == 0)
        return;
    // The inner max keeps the clamp's bounds in order for a negative maxHp, where clamp would
    // otherwise be undefined. For 200 maxHp, 150 hp gives 0.75 and 250 hp gives 1.
    hp = std::clamp(hp, 0, std::max(maxHp, 0));
    if (!GetLifeImage()->IsNull())
        m_fLifeRatio = static_cast<float>(hp) / static_cast<float>(maxHp);
}

void CHeadSay::Reset()
{
    // Zero counts are enough: Render goes back to the name block and _RenderFace returns early.
    m_nBubbleLeft = 0;
    m_nFaceLeft = 0;
}

bool CHeadSay::InShopName(int x, int y) const
{
    // The rectangle holds left, top, right and bottom. It is all zero until RenderShopName first
    // runs, and then no point lies inside it.
    return m_ShopRect[0] < x && x < m_ShopRect[2] && m_ShopRect[1] < y && y < m_ShopRect[3];
}

void CHeadSay::Render(const D3DXVECTOR3& position)
{
    if (!m_pOwner)
        return;
    const CChaRecord* record = m_pOwner->GetDefaultChaInfo();
    // Without a record the anchor is the owner's position itself, at the feet.
    const float headHeight = record ? record->fHeight : 0.0f;
    int ax = 0;
    int ay = 0;
    Vexlor::g_Render.WorldToScreen(position.x, position.y, position.z + headHeight, &ax, &ay);
    if (m_bShowLife)
        _RenderLife(position, ax);
    if (m_pOwner->IsTeamLeader()) {
        // The anchor moves up before the flag is drawn, so whatever follows stands above the flag.
        ay -= kPartStep;
        GetFlagPic()->Render(ax - kFlagSize / 2, ay);
    }
    if (m_pOwner->IsShop()) {
        // RenderShopName takes the bottom edge, so the frame is drawn first and the anchor lifted
        // by its height afterwards.
        RenderShopName(m_pOwner->GetShopName(), ax, ay);
        ay -= GetShopImage(0)->GetHeight();
    }
    // The bubble takes the name block's place while it has passes left. The result tells
    // _RenderFace how much room above the anchor is taken.
    const int below = m_nBubbleLeft <= 0 ? _RenderNameBlock(ax, ay) : _RenderBubble(ax, ay);
    // May move ay up, so the debug lines after it start from the expression's top.
    _RenderFace(ax, ay, below);
    if (g_bHeadSayDebug)
        _RenderStates(ax, ay);
}

void CHeadSay::_RenderLife(const D3DXVECTOR3& position, int ax)
{
    int fx = 0;
    int fy = 0;
    // The bar hangs from the projected feet, while its x comes from the head's anchor.
    Vexlor::g_Render.WorldToScreen(position.x, position.y, position.z, &fx, &fy);
    CGuiPic* life = GetLifeImage();
    const int w = life->GetWidth(0);
    // The picture is shared, so the fill must be scaled right before drawing or the bar would show
    // another character's ratio.
    life->SetFrameScaleX(1, m_fLifeRatio);
    // Pulls the bar slightly toward the middle of the screen. A head 410 pixels right of the
    // centre gives a shift of 8, drawn 8 pixels further left; left of the centre the shift is
    // negative and moves it right.
    const int shift = static_cast<int>(static_cast<float>(ax - CGuiRender::I().GetScreenWidth() / 2) *
                                       kLifeShiftPerPixel);
    life->RenderAllColor(ax - w / 2 - shift, fy + kLifeBelowFeet, kLifeColor);
}

int CHeadSay::_RenderNameBlock(int ax, int ay)
{
    // The debug view comes before the m_bShowName test, so the log name appears even where names
    // are switched off.
    if (g_bHeadSayDebug) {
        const std::array<LinePiece, 1> name{{{Piece(m_pOwner->GetLogName()), m_dwNameColor, kBlack}}};
        RenderLine(name, ax, ay - kLineStep);
        return kLineStep;
    }
    if (!m_bShowName)
        return 0;
    int rise = kLineStep;
    // The guild line lies next to the anchor and pushes the name line up: the name is 14 pixels
    // above the anchor without a guild and 28 with one.
    if (m_pOwner->GetGuildName()[0]) {
        _RenderGuildLine(ax, ay - kLineStep);
        rise = 2 * kLineStep;
    }
    _RenderNameLine(ax, ay - rise);
    return rise;
}

void CHeadSay::_RenderGuildLine(int ax, int ay)
{
    const uint32_t color = m_pOwner->GetGuildColor();
    const bool motto = m_pOwner->GetGuildMotto()[0] != '\0';
    const std::array<LinePiece, 4> line{{
        {Piece(m_pOwner->GetGuildName()), color, kBlack},
        {motto ? "(" : "", color, kBlack},
        {motto ? Piece(m_pOwner->GetGuildMotto()) : "", color, kBlack},
        {motto ? ")" : "", color, kBlack},
    }};
    RenderLine(line, ax, ay);
}

void CHeadSay::_RenderNameLine(int ax, int ay)
{
    const CCharacter& cha = *m_pOwner;
    const bool title = cha.GetTitleName()[0] != '\0';
    const bool motto = cha.GetMottoName()[0] != '\0';
    const bool ship = cha.IsBoat();
    // The order is title, name, motto, ship name. The motto swaps the colours, black letters in a
    // white ring. A part that is absent leaves its brackets empty too, so RenderLine centres just
    // what is there.
    const std::array<LinePiece, 10> line{{
        {title ? "(" : "", kWhite, kBlack},
        {Piece(cha.GetTitleName()), title ? cha.GetTitleColor() : 0, kBlack},
        {title ? ")" : "", kWhite, kBlack},
        {NameText(cha), m_dwNameColor, kBlack},
        {motto ? "(" : "", kBlack, kWhite},
        {Piece(cha.GetMottoName()), kBlack, kWhite},
        {motto ? ")" : "", kBlack, kWhite},
        {ship ? "[" : "", kWhite, kBlack},
        {ship ? Piece(cha.GetName()) : "", kShipNameColor, kBlack},
        {ship ? "]" : "", kWhite, kBlack},
    }};
    RenderLine(line, ax, ay);
}

int CHeadSay::_RenderBubble(int ax, int ay)
{
    // Counted before the item test, so the bubble's time runs out even when there is no text to
    // draw.
    --m_nBubbleLeft;
    if (!m_pItem)
        return 0;
    const int w = m_pItem->GetWidth();
    const float s = m_fBubbleScale;
    const int scaled = static_cast<int>(static_cast<float>(w) * s);
    const int x0 = ax - static_cast<int>(static_cast<float>(w) * s / 2.0f);
    const int lines = m_pItem->GetLineCount();
    int rise = 0;
    // The layout tables have three entries; with any other line count nothing is drawn and the
    // rise stays 0, yet the size still advances.
    if (lines >= 1 && lines <= 3) {
        const bool faces = std::string(m_pItem->GetString()).find('#') != std::string::npos;
        const BubbleLayout& layout = (faces ? kFaceBubble : kPlainBubble)[lines - 1];
        // The width follows the scale while the height is full from the first pass. At full size a
        // text 100 wide fills ax - 52 to ax + 54.
        CGuiRender::I().FillFrame(x0 - 2, ay - layout.top, x0 + scaled + 4, ay - kLineStep, s_dwBkgColor);
        m_pItem->RenderScale(x0, ay - layout.textTop, layout.step, s);
        rise = layout.top;
    }
    m_fBubbleScale = NextBubbleScale(s, m_nBubbleLeft);
    return rise;
}

// The expression stands two steps above the anchor; where the bubble or a
// name block of two lines reaches higher than its foot, it stands on their
// top instead, so that it never hides the words under it.
void CHeadSay::_RenderFace(int ax, int& ay, int below)
{
    if (!m_pFacePic || m_nFaceLeft <= 0)
        return;
    --m_nFaceLeft;
    // The tick passes 3 on every fourth call, so an expression shown for 100 passes advances 25
    // times, wrapping to its first frame.
    if (++m_nFaceTick > kFaceStep) {
        m_nFaceTick = 0;
        if (++m_nFaceFrame >= m_pFacePic->GetMax())
            m_nFaceFrame = 0;
        m_pFacePic->SetFrame(m_nFaceFrame);
    }
    // The smaller y is the higher place. For a picture 24 high, a one-line block (14) leaves it 40
    // above the anchor, while a two-line block (28) lifts it to 52.
    const int top = std::min(ay - 2 * kPartStep, ay - below - m_pFacePic->GetHeight(0));
    m_pFacePic->Render(ax - m_pFacePic->GetWidth(0) / 2, top);
    // _RenderStates steps up once before drawing, so its first line lands level with the picture's
    // top.
    ay = top + kPartStep;
}

void CHeadSay::_RenderStates(int ax, int ay)
{
    CSkillStateMgr* states = m_pOwner->GetSkillStateMgr();
    for (int i = 0; i < states->GetActiveCnt(); ++i) {
        const SkillStateEntry* entry = states->GetActiveState(i);
        // Skipped before the step up, so such an entry leaves no gap between the lines.
        if (!entry || !entry->pRecord)
            continue;
        ay -= kPartStep;
        CGuiFont::I().Render(entry->pRecord->szName, ax, ay, kWhite);
    }
}

void CHeadSay::RenderShopName(const char* text, int x, int y)
{
    const int H = GetShopImage(0)->GetHeight();
    y -= H;
    const int left = _RenderFrame(text, x, y, false);
    // Must match the width _RenderFrame works out, or the rectangle InShopName tests would differ
    // from the frame drawn.
    const int W = std::max(CGuiFont::I().GetWidth(text ? text : ""), kMinFrameWidth);
    m_ShopRect = {left, y, left + W + GetShopImage(0)->GetWidth(), y + H};
}

void CHeadSay::RenderText(const char* text, int x, int y) { _RenderFrame(text, x, y - kTextRise, true); }

int CHeadSay::_RenderFrame(const char* text, int x, int y, bool shadow)
{
    text = text ? text : "";
    CGuiFont& font = CGuiFont::I();
    const int textWidth = font.GetWidth(text);
    const int W = std::max(textWidth, kMinFrameWidth);
    // A text 30 wide gets a middle of 40 and starts 5 pixels in; from 40 on the middle is as wide
    // as the text.
    const int centring = textWidth < kMinFrameWidth ? (kMinFrameWidth - textWidth) / 2 : 0;
    // Centres the middle piece on x and puts the left edge outside it. The value is kept in left
    // because x moves on below.
    x = x - W / 2 - s_nEdgeWidth;
    const int left = x;
    GetShopImage(0)->RenderColor(x, y, kWhite);
    x += s_nEdgeWidth;
    GetShopImage(2)->RenderColor(x + W, y, kWhite);
    CGuiPic* middle = GetShopImage(1);
    // The middle piece is shared by all frames, so its width is set again before each drawing.
    middle->SetScaleW(W);
    middle->RenderColor(x, y, kWhite);
    if (shadow)
        font.RenderShadow(kUIFont, text, x + centring, y + s_nTextOffset, kBlack, kWhite);
    else
        font.Render(text, x + centring, y + s_nTextOffset, kBlack);
    return left;
}

} // namespace GUI
