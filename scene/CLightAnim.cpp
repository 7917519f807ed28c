/*
 * Moves a scene light through timed keys by linear blending. SetKeys stores the keys and starts
 * the clock; Apply then advances the clock each frame, finds the two keys around the current time
 * and writes their blend into the light. Without a clock or keys, Apply changes nothing.
 */
#include "scene/CLightAnim.h"

#include "base/LG.h"

#include <algorithm>

namespace {

float Mix(float a, float b, float f) { return (1.0f - f) * a + f * b; }

// The alpha of out is left as it was.
void MixColour(D3DCOLORVALUE& out, const D3DCOLORVALUE& a, const D3DCOLORVALUE& b, float f)
{
    out.r = Mix(a.r, b.r, f);
    out.g = Mix(a.g, b.g, f);
    out.b = Mix(a.b, b.b, f);
}

} // namespace

void CLightAnim::SetKeys(int count, const Key* keys)
{
    m_Keys.clear();
    if (keys && count > 0)
        m_Keys.assign(keys, keys + count);
    if (Vexlor::lwGUIDCreateObject(&m_pClock, Vexlor::kClassAnimClock) < 0) {
        LG("error", "light animation: no animation clock; the light stays still\n");
        return;
    }
    m_pClock->Play(0.0f);
}

void CLightAnim::Apply(SceneLight* light, float elapsedMs)
{
    if (!light || m_Keys.empty() || !m_pClock)
        return;
    // The clock advances before the range test, so time still passes while the first key is yet to
    // come.
    m_pClock->Update(elapsedMs);
    const uint32_t t = static_cast<uint32_t>(m_pClock->GetCurrentTime());
    if (t >= m_Keys.back().dwTime || t < m_Keys.front().dwTime)
        return;
    // The last key whose time is at or before t; one after it exists.
    const auto next = std::upper_bound(m_Keys.begin(), m_Keys.end(), t,
                                       [](uint32_t time, const Key& key) { return time < key.dwTime; });
    // Keys out of order from a broken light file leave the light alone.
    if (next == m_Keys.begin() || next == m_Keys.end() || next->dwTime <= (next - 1)->dwTime)
        return;
    const Key& a = *(next - 1);
    const Key& b = *next;
    // The test above has ensured that the divisor is above 0. Keys at 1000 and 2000 with t = 1250
    // give 0.25, so a range going from 10 to 20 becomes 12.5.
    const float f = static_cast<float>(t - a.dwTime) / static_cast<float>(b.dwTime - a.dwTime);
    // A type cannot be blended, so the earlier key's holds until the next key is reached.
    light->type = a.light.type;
    light->pos.x = Mix(a.light.pos.x, b.light.pos.x, f);
    light->pos.y = Mix(a.light.pos.y, b.light.pos.y, f);
    light->pos.z = Mix(a.light.pos.z, b.light.pos.z, f);
    MixColour(light->amb, a.light.amb, b.light.amb, f);
    MixColour(light->dif, a.light.dif, b.light.dif, f);
    light->range = Mix(a.light.range, b.light.range, f);
    light->attenuation0 = Mix(a.light.attenuation0, b.light.attenuation0, f);
    light->attenuation1 = Mix(a.light.attenuation1, b.light.attenuation1, f);
    light->attenuation2 = Mix(a.light.attenuation2, b.light.attenuation2, f);
}
