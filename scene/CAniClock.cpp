/*
 * A ten-vertex triangle fan is worn away as frame time adds up. Start or Reset rebuilds the whole
 * square, FrameMove turns elapsed time into an angle and picks one of eight edge sections, and
 * _MoveHand bends the fan to match. Render draws a shifted copy, and only while the clock runs.
 * Create must come first, since it sets the size and colour the others rely on.
 */
#include "scene/CAniClock.h"

#include "engine/CVLResManger.h"
#include "engine/VLRender.h"

namespace {

constexpr float kFullTurn = 6.283185f;
constexpr float kEighth = 0.7853981f;
// Where each eighth of the turn begins; the last entry is the full turn.
constexpr float kEighthStarts[9] = {0.0f,     0.7853981f, 1.570796f, 2.356194f, 3.141592f,
                                    3.92699f, 4.712388f,  5.497787f, 6.283185f};
constexpr float kDepth = 0.9f;

} // namespace

bool CAniClock::Create(int size, uint32_t colour)
{
    m_nLeft = 0;
    m_nTop = 0;
    m_nRight = size;
    m_nBottom = size;
    // The colour is written here alone; _BuildPositions touches only coordinates, so it lasts
    // through each Reset.
    for (Vertex& v : m_Vertices)
        v.colour = colour;
    _BuildPositions();
    for (int i = 0; i < kVertices; ++i)
        m_DrawVertices[i] = m_Vertices[i];
    return true;
}

// The fan's vertices from the centre, clockwise from twelve o'clock, with
// the hand's point (vertex 1) at twelve; they also become the start
// positions the hand moves from.
void CAniClock::_BuildPositions()
{
    const float cx = float(m_nLeft + (m_nRight - m_nLeft) / 2);
    const float cy = float(m_nTop + (m_nBottom - m_nTop) / 2);
    const float left = float(m_nLeft);
    const float top = float(m_nTop);
    const float right = float(m_nRight);
    const float bottom = float(m_nBottom);
    // Vertices 1 and 9 both lie at twelve o'clock: 1 is the hand that moves, 9 stays put and
    // closes the fan's last triangle.
    const float xy[kVertices][2] = {{cx, cy},        {cx, top},    {right, top},   {right, cy}, {right, bottom},
                                    {cx, bottom},    {left, bottom}, {left, cy},   {left, top}, {cx, top}};
    for (int i = 0; i < kVertices; ++i) {
        m_Vertices[i].x = xy[i][0];
        m_Vertices[i].y = xy[i][1];
        m_Vertices[i].z = kDepth;
        m_Vertices[i].rhw = 1.0f;
        m_Start[i] = {xy[i][0], xy[i][1], kDepth, 1.0f};
    }
}

void CAniClock::Start(int ms)
{
    if (m_bRunning)
        return;
    // Set before Reset, which clears it again when the duration is not positive.
    m_bRunning = true;
    Reset(ms);
}

void CAniClock::Reset(int ms)
{
    m_fDuration = float(ms / 1000.0);
    _BuildPositions();
    m_fAngle = 0.0f;
    m_fElapsed = 0.0f;
    // Without a positive duration the angle would not be finite: the wipe
    // is over before it began.
    if (m_fDuration <= 0.0f)
        m_bRunning = false;
}

void CAniClock::FrameMove(uint32_t)
{
    m_fElapsed += Vexlor::ResMgr.GetDailTime();
    // For 1.25 s of a 4 s wipe the angle is 0.3125 of a turn, about 1.963. That falls in section
    // 2, which begins at 1.571, so t is about 0.5.
    m_fAngle = m_fDuration > 0.0f ? m_fElapsed / m_fDuration * kFullTurn : kFullTurn;
    if (m_fAngle >= kFullTurn) {
        m_bRunning = false;
        return;
    }
    for (int k = 0; k < 8; ++k) {
        if (m_fAngle >= kEighthStarts[k] && m_fAngle < kEighthStarts[k + 1]) {
            _MoveHand(k, (m_fAngle - kEighthStarts[k]) / kEighth);
            return;
        }
    }
}

// Puts the hand's point on the edge of the eighth and collapses the corners
// the hand has passed (vertices 2 up to eighth + 1) onto it.
void CAniClock::_MoveHand(int eighth, float t)
{
    // With a side of 32 and t at 0.5 the step is 8 pixels; in section 2 the hand then stands at
    // (32, 24), below the middle of the right edge.
    const float step = float((m_nRight - m_nLeft) / 2) * t;
    const Position* s = m_Start;
    Vertex& hand = m_Vertices[1];
    switch (eighth) {
    case 0: hand.x = s[1].x + step; hand.y = s[1].y; break;
    case 1: hand.x = s[2].x; hand.y = s[2].y + step; break;
    case 2: hand.x = s[3].x; hand.y = s[3].y + step; break;
    case 3: hand.x = s[4].x - step; hand.y = s[4].y; break;
    case 4: hand.x = s[5].x - step; hand.y = s[5].y; break;
    case 5: hand.x = s[6].x; hand.y = s[6].y - step; break;
    case 6: hand.x = s[7].x; hand.y = s[7].y - step; break;
    default: hand.x = s[8].x + step; hand.y = s[9].y; break;
    }
    // Starting from 2 each time also catches corners that a long frame skipped over. In section 0
    // no corner has been passed and the loop does not run.
    for (int i = 2; i <= eighth + 1; ++i) {
        m_Vertices[i].x = hand.x;
        m_Vertices[i].y = hand.y;
        m_Vertices[i].z = hand.z;
        m_Vertices[i].rhw = hand.rhw;
    }
}

void CAniClock::Render(int x, int y)
{
    if (!m_bRunning)
        return;
    IDirect3DDevice8* device = Vexlor::g_Render.GetDevice();
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device->SetRenderState(D3DRS_DITHERENABLE, 0);
    // The fan runs clockwise on screen, so culling counter-clockwise faces keeps it visible.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTexture(0, nullptr);
    device->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);

    // The offset goes into the copy, so the hand's own coordinates stay relative to the icon and
    // do not drift from one draw to the next.
    for (int i = 0; i < kVertices; ++i) {
        m_DrawVertices[i] = m_Vertices[i];
        m_DrawVertices[i].x += float(x);
        m_DrawVertices[i].y += float(y);
    }
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 8, m_DrawVertices, sizeof(Vertex));
}
