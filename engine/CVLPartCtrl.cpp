/*
 * Plays one particle file at a point or along a tied model. FrameMove first takes the place from
 * the ties, then advances the play time by the resource manager's frame time; Render draws from
 * the state left there, so a tied control needs FrameMove before Render to be in place. Play
 * restarts the time and leaves ties, texts, rate and alpha as set before it.
 */
#include "engine/CVLPartCtrl.h"

#include "engine/CVLFont.h"
#include "engine/CVLResManger.h"
#include "engine/VLCharacter.h"
#include "engine/VLEffectDraw.h"
#include "engine/VLRender.h"
#include "engine/VLSceneItem.h"
#include "platform/LogSink.h"

#include <cmath>

namespace Vexlor {
namespace {

constexpr float kTextDrift = 1.0f;
constexpr int kTextLineGap = 14;

// The fourth row holds the translation, as D3DX matrices multiply row vectors.
D3DXVECTOR3 Translation(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

} // namespace

void CVLPartCtrl::Reset()
{
    m_playing = false;
    m_loop = false;
    m_time = 0.0f;
    m_alpha = 1.0f;
    m_rate = 1.0f;
    m_texts.clear();
    m_font = nullptr;
    m_dummyItem = nullptr;
    m_stripCharacter = nullptr;
    m_stripItem = nullptr;
    m_strip.clear();
}

void CVLPartCtrl::MoveTo(const D3DXVECTOR3* point, VLMap* map)
{
    if (!point) {
        platform::LogLine("engine", "particle [%s]: MoveTo without a point; it stays\n", m_file.c_str());
        return;
    }
    m_pos = *point;
    m_map = map;
}

void CVLPartCtrl::BindingBone(const D3DXMATRIX* matrix)
{
    if (matrix)
        m_pos = Translation(*matrix);
}

void CVLPartCtrl::Play(int type)
{
    m_playing = true;
    m_loop = type == kPlayLoop;
    m_time = 0.0f;
}

void CVLPartCtrl::SetPlayType(int type) { m_loop = type == kPlayLoop; }

void CVLPartCtrl::SetPlayRate(float rate)
{
    // A NaN rate would make the time NaN, which never compares as past the length, so the play
    // would not end.
    if (std::isfinite(rate) && rate > 0.0f)
        m_rate = rate;
}

void CVLPartCtrl::setFontEffect(const char* text, CVLFont* font)
{
    m_texts.clear();
    m_font = font;
    if (text && font)
        m_texts.push_back(text);
}

void CVLPartCtrl::setFontEffectCom(const char* const* texts, int count, CVLResManger* res,
                                   const D3DXVECTOR3* direction, int kind, D3DXCOLOR colour, bool style, bool flag)
{
    m_texts.clear();
    m_font = nullptr;
    // A null text becomes an empty one, which still takes up its line in Render.
    for (int i = 0; texts && i < count; ++i)
        m_texts.push_back(texts[i] ? texts[i] : "");
    // A null manager keeps the one bound before.
    if (res)
        m_res = res;
    m_textDir = direction ? *direction : D3DXVECTOR3();
    m_textKind = kind;
    m_textColour = D3DCOLOR(colour);
    m_textStyle = style;
    m_textFlag = flag;
}

void CVLPartCtrl::SetItemDummy(VLSceneItem* item, int first, int second)
{
    m_dummyItem = item;
    m_dummies[0] = first;
    m_dummies[1] = second;
}

void CVLPartCtrl::SetStripCharacter(VLCharacter* character)
{
    // A strip follows one model, so the item tie goes. The old points go too, or the ribbon would
    // run from the last model's places to the new one's.
    m_stripCharacter = character;
    m_stripItem = nullptr;
    m_strip.clear();
}

void CVLPartCtrl::SetStripItem(VLSceneItem* item, bool flag)
{
    m_stripItem = item;
    m_stripFlag = flag;
    m_stripCharacter = nullptr;
    m_strip.clear();
}

float CVLPartCtrl::_FrameTime() const { return (m_res ? m_res : &ResMgr)->GetDailTime(); }

void CVLPartCtrl::_Follow()
{
    if (m_dummyItem) {
        D3DXVECTOR3 sum;
        int found = 0;
        for (int dummy : m_dummies) {
            D3DXMATRIX m;
            if (m_dummyItem->GetObjDummyRunTimeMatrix(&m, dummy) == 0) {
                sum += Translation(m);
                ++found;
            }
        }
        // Dummies at x 2 and 4 give 3; if one has no matrix the other's place is used alone, and
        // with neither, the item's own.
        m_pos = found > 0 ? sum * (1.0f / float(found)) : Translation(*m_dummyItem->GetMatrixCtrl()->GetMatrix());
    }
    // Comes after the dummies, so a strip model's place wins when both ties are set.
    const lwMatrixCtrl* model = m_stripCharacter ? m_stripCharacter->GetMatrixCtrl()
                                : m_stripItem    ? m_stripItem->GetMatrixCtrl()
                                                 : nullptr;
    if (!model)
        return;
    m_pos = Translation(*model->GetMatrix());
    if (m_look.strips <= 0)
        return;
    m_strip.push_back(m_pos);
    // A file with 3 strips keeps 4 points, the ends of 3 stretches; the oldest goes first.
    if (m_strip.size() > size_t(m_look.strips) + 1)
        m_strip.erase(m_strip.begin());
}

void CVLPartCtrl::FrameMove(uint32_t)
{
    // Also done while not playing, so the place is kept up to date for a later Play.
    _Follow();
    if (!m_playing)
        return;
    m_time += _FrameTime() * m_rate;
    // A loop carries the excess over: length 2 and time 2.3 go on at 0.3. A single play keeps its
    // end time.
    if (m_time >= m_look.length) {
        // Floating texts (a hit's numbers) rise once and are gone, whatever
        // the play type: a loop would show them again and again.
        if (m_loop && m_texts.empty())
            m_time = std::fmod(m_time, m_look.length);
        else
            m_playing = false;
    }
}

void CVLPartCtrl::Render() const
{
    if (!m_playing)
        return;
    const uint32_t colour = VLScaleAlpha(m_look.colour, m_alpha);
    VLDrawEffectSprite(m_pos, m_look.width * m_scale.x, m_look.height * m_scale.y, colour, m_useZ,
                       VLSpriteRecord{m_file, -1, m_alpha, m_scale});
    VLDrawEffectRibbon(m_strip, colour, m_useZ);
    if (m_texts.empty())
        return;
    CVLFont* font = m_font ? m_font : g_Render.GetSystemFont();
    const D3DXVECTOR3 at = m_pos + m_textDir * (m_time * kTextDrift);
    int x = 0, y = 0;
    // The sprite and ribbon are drawn by now; only the texts are left out when their point has no
    // screen place.
    if (!g_Render.WorldToScreen(at.x, at.y, at.z, &x, &y))
        return;
    const uint32_t textColour = VLScaleAlpha(m_textColour, m_alpha);
    for (const std::string& text : m_texts) {
        if (g_Render.GetRecorder().IsEnabled()) {
            VLDrawCall call(VLDrawKind::FloatText, x, y, x, y, textColour, text);
            call.world.from[0] = at.x;
            call.world.from[1] = at.y;
            call.world.from[2] = at.z;
            call.world.to[0] = m_textDir.x;
            call.world.to[1] = m_textDir.y;
            call.world.to[2] = m_textDir.z;
            call.world.textKind = m_textKind;
            call.world.textStyle = m_textStyle ? 1 : 0;
            g_Render.GetRecorder().Add(std::move(call));
        }
        if (font && (textColour >> 24) != 0)
            font->DrawText(text.c_str(), x, y, textColour);
        y += kTextLineGap;
    }
}

} // namespace Vexlor
