#pragma once
// A particle control: one particle file played at a point. The resource
// manager keeps one per file; an effect control (CVLEffectCtrl) plays its
// own copy of it.
//
// Playing: Play(kPlayOnce) plays the file's length once, scaled by the play
// rate (rate 2 ends after half the length); Play(kPlayLoop), or a
// SetPlayType(kPlayLoop) while playing, loops until End or Reset. Time
// advances in FrameMove by the bound resource manager's frame time (the
// global one while none is bound), times the play rate.
//
// Placing: MoveTo puts it at a point; BindingBone at the translation of a
// bone's or dummy's matrix, once. SetItemDummy ties it to the middle of two
// dummies of an item, which it follows at every FrameMove. A file with
// strips draws them as a ribbon through the last places of the model it is
// tied to by SetStripCharacter or SetStripItem, and follows that model.
// Tied models must outlive the tie (Reset drops it).
//
// Drawing: while playing, a sprite of the file's size times the scale, in
// the file's colour with its alpha times the control's alpha, and the font
// effect's texts over it, drifting along their direction at one metre a
// second of play. Main thread only.
#include "engine/VLMath.h"
#include "engine/VLParticleFile.h"

#include <string>
#include <vector>

namespace Vexlor {

class CVLFont;
class CVLResManger;
class VLCharacter;
class VLMap;
class VLSceneItem;

class CVLPartCtrl {
public:
    static constexpr int kPlayLoop = 0;
    static constexpr int kPlayOnce = 1;

    CVLPartCtrl() = default;
    CVLPartCtrl(std::string file, const VLParticleFile& look) : m_file(std::move(file)), m_look(look) {}

    const std::string& GetFileName() const { return m_file; }
    const VLParticleFile& GetLook() const { return m_look; }

    void BindingRes(CVLResManger* res) { m_res = res; }
    // Back to the state of a fresh copy of the file: not playing, time 0,
    // alpha 1, rate 1, no ties, no font effect. Position and scale stay.
    void Reset();

    // The map is where the point lies; kept for the caller.
    void MoveTo(const D3DXVECTOR3* point, VLMap* map);
    void BindingBone(const D3DXMATRIX* matrix);
    const D3DXVECTOR3& GetPos() const { return m_pos; }
    VLMap* GetMap() const { return m_map; }

    void Play(int type);
    void SetPlayType(int type);
    bool IsPlaying() const { return m_playing; }
    bool IsLoop() const { return m_loop; }
    void End() { m_playing = false; }
    // Seconds played since Play, times the rate.
    float GetPlayTime() const { return m_time; }

    void SetAlpha(float alpha) { m_alpha = alpha; }
    float GetAlpha() const { return m_alpha; }
    // Rates of 0 or below are refused (the rate stays).
    void SetPlayRate(float rate);
    float GetPlayRate() const { return m_rate; }
    void SetScale(const D3DXVECTOR3& scale) { m_scale = scale; }
    const D3DXVECTOR3& GetScale() const { return m_scale; }
    void SetUseZBuff(bool on) { m_useZ = on; }
    bool IsUseZBuff() const { return m_useZ; }

    // One text in the font; without a font there is nothing to draw it with,
    // and the font effect is off.
    void setFontEffect(const char* text, CVLFont* font);
    // A list of texts of one kind drifting along the direction, in the
    // colour, with the style flag; drawn in the engine's own font. The
    // resource manager is bound, and the last flag is kept as given.
    void setFontEffectCom(const char* const* texts, int count, CVLResManger* res, const D3DXVECTOR3* direction,
                          int kind, D3DXCOLOR colour, bool style, bool flag);
    const std::vector<std::string>& GetFontTexts() const { return m_texts; }
    int GetFontKind() const { return m_textKind; }
    bool GetFontStyle() const { return m_textStyle; }

    int GetStripNum() const { return m_look.strips; }
    void SetItemDummy(VLSceneItem* item, int first, int second);
    void SetStripCharacter(VLCharacter* character);
    // The flag is kept as given.
    void SetStripItem(VLSceneItem* item, bool flag);
    const std::vector<D3DXVECTOR3>& GetStripPoints() const { return m_strip; }

    void FrameMove(uint32_t tick);
    void Render() const;

private:
    float _FrameTime() const;
    void _Follow();

    std::string m_file;
    VLParticleFile m_look;
    CVLResManger* m_res = nullptr;
    VLMap* m_map = nullptr;
    D3DXVECTOR3 m_pos;
    bool m_playing = false;
    bool m_loop = false;
    float m_time = 0.0f;
    float m_alpha = 1.0f;
    float m_rate = 1.0f;
    D3DXVECTOR3 m_scale{1.0f, 1.0f, 1.0f};
    bool m_useZ = true;

    std::vector<std::string> m_texts;
    CVLFont* m_font = nullptr;
    int m_textKind = 0;
    D3DXVECTOR3 m_textDir;
    uint32_t m_textColour = 0xffffffff;
    bool m_textStyle = false;
    bool m_textFlag = false;

    VLSceneItem* m_dummyItem = nullptr;
    int m_dummies[2] = {-1, -1};
    VLCharacter* m_stripCharacter = nullptr;
    VLSceneItem* m_stripItem = nullptr;
    bool m_stripFlag = false;
    std::vector<D3DXVECTOR3> m_strip;
};

} // namespace Vexlor
