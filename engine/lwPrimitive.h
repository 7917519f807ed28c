#pragma once
// A drawable part of a model: a lit box (or a small sprite facing the
// camera) of the part file's size and colour, its dummies, its height, its
// texture stages with the lit textures and the texture-transform animation
// of stage 1, and its opacity.
//
// Drawing: each face of the box takes the material colour times the light
// the device gives it (ambient, plus each enabled directional and point
// light on the face's normal); the box is drawn through the device with the
// world matrix, and one draw record of kind Model tells the file, the
// position, the box's extent on the screen, the colour, the opacity and the
// label. A primitive whose opacity is below 1 is queued and drawn blended
// by lwUpdateSceneTransparentObject.
#include "engine/VLMath.h"
#include "engine/VLModelFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vexlor {

// Position and rotation key frames of a texture transform, played looping
// one frame per FrameMove; keys interpolate linearly. The rotation turns
// about (0, 0, 1).
class lwTexAnimKeys {
public:
    void AddPosKey(uint32_t frame, const D3DXVECTOR3& position);
    void AddRotKey(uint32_t frame, float radians);
    // The loop's length: one past the last key.
    uint32_t GetFrameCount() const;
    void FrameMove();
    float GetFrame() const { return m_frame; }
    D3DXVECTOR3 GetPosition() const;
    float GetRotation() const;
    // Rotation, then translation.
    void GetMatrix(D3DXMATRIX* out) const;

private:
    std::vector<std::pair<uint32_t, D3DXVECTOR3>> m_positions;
    std::vector<std::pair<uint32_t, float>> m_rotations;
    float m_frame = 0.0f;
};

// The primitive's animation controller: the looping texture animation of
// each texture stage.
class lwAnimCtrl {
public:
    static constexpr int kStages = 2;
    // Replaces the stage's animation and plays it from frame 0.
    void PlayTexAnim(int stage, const lwTexAnimKeys& keys);
    const lwTexAnimKeys* GetTexAnim(int stage) const;
    void FrameMove();

private:
    bool m_playing[kStages] = {};
    lwTexAnimKeys m_keys[kStages];
};

// A play of one of a part's animation controllers, as the program asks
// for it: the controller's kind and two keys, then the play: which of its
// fields count (mask), the pose, the play type and the speed.
struct lwAnimCtrlPlay {
    int kind = 0;
    int keys[2] = {};
    uint32_t mask = 0;
    int pose = 0;
    int playType = 0;
    float velocity = 0.0f;
};

class lwPrimitive {
public:
    // Numbered states the program sets on a part, all 1 at first. State 0
    // says whether the part is drawn; the others are kept as given (the
    // boxes look the same whatever they hold).
    static constexpr int kStates = 8;
    static constexpr int kStateVisible = 0;
    // -1, logged, for a state outside 0..kStates-1; it reads as 0.
    long SetState(int state, uint8_t value);
    uint8_t GetState(int state) const;
    // A controller play replaces the earlier play of the same kind. The
    // engine keeps it for whoever asks; the box does not move.
    long PlayAnimCtrl(const lwAnimCtrlPlay& play);
    // Null while the kind was never played.
    const lwAnimCtrlPlay* GetAnimCtrlPlay(int kind) const;

    void Init(const std::string& file, const VLPartFile& part);
    const std::string& GetFile() const { return m_file; }
    const VLPartFile& GetPart() const { return m_part; }
    int GetVertexKind() const { return m_part.vertexKind; }
    float GetObjHeight() const { return m_part.height >= 0.0f ? m_part.height : m_part.size.z; }
    // The dummy's offset as a translation; false when the part has none.
    bool GetDummyMatrix(int dummy, D3DXMATRIX* out) const;

    // Texture stages. Stage 1 exists when the part file says so; its
    // states: enabled, and two stage values the program gives.
    bool HasSecondStage() const { return m_part.secondStage; }
    long EnableStage(int stage, bool on);
    bool IsStageEnabled(int stage) const;
    // index 0 the first stage value, 1 the second.
    long SetStageValue(int stage, int index, int value);
    int GetStageValue(int stage, int index) const;
    // The texture must exist as a file; otherwise -1 with a log line.
    long LoadStageTexture(int stage, const std::string& file);
    const std::string& GetStageTexture(int stage) const;

    lwAnimCtrl* GetAnimCtrl() { return m_anim.get(); }
    lwAnimCtrl* CreateAnimCtrl();

    // The lit texture applied to the primitive: its texture, the lit
    // image's path and the mode and value the program gave.
    struct LitTexture {
        std::string texture;
        std::string lit;
        int value = 0;
        int mode = 0;
    };
    const LitTexture* GetLitTexture() const { return m_hasLit ? &m_lit : nullptr; }
    void SetLitTexture(const LitTexture& lit);

    void SetOpacity(float opacity);
    float GetOpacity() const { return m_opacity; }
    void SetMaterialColour(const D3DCOLORVALUE& colour) { m_material = colour; }
    const D3DCOLORVALUE& GetMaterialColour() const { return m_material; }

    void FrameMove();
    // Draws the part with world = offset x model; label goes in the record
    // and over the box. Opacity below 1 waits for the transparent pass.
    void Render(const D3DXMATRIX& model, const std::string& label) const;
    // The part's box (size and offset, before the model matrix).
    void GetBox(D3DXVECTOR3* boxMin, D3DXVECTOR3* boxMax) const;
    // Ray against the box under the model matrix; the distance along the ray.
    bool HitTest(const D3DXMATRIX& model, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction,
                 float* distance) const;

private:
    std::string m_file;
    VLPartFile m_part;
    bool m_stageOn[lwAnimCtrl::kStages] = {true, false};
    int m_stageValue[lwAnimCtrl::kStages][2] = {};
    std::string m_stageTexture[lwAnimCtrl::kStages];
    std::unique_ptr<lwAnimCtrl> m_anim;
    bool m_hasLit = false;
    LitTexture m_lit;
    float m_opacity = 1.0f;
    D3DCOLORVALUE m_material{1.0f, 1.0f, 1.0f, 1.0f};
    uint8_t m_states[kStates] = {1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<lwAnimCtrlPlay> m_ctrlPlays;
};

// The lit texture from a texture file and a lit image "<path><lit>": both
// must exist (the texture under "texture/"). Negative when they do not.
long lwPrimitiveTexLitA(lwPrimitive* primitive, const char* texture, const char* lit, const char* path, int mode);
// The same for the primitive's own texture with a lit value.
long lwPrimitiveTexLit(lwPrimitive* primitive, const char* lit, const char* path, int value, int mode);
float lwPrimitiveGetObjHeight(const lwPrimitive* primitive);

// Draws a box of the given size whose centre sits at `offset` under
// `world`, lit by the device, and records it; opacity below 1 is queued.
void VLDrawModelBox(const D3DXMATRIX& world, const VLPartFile& part, const D3DCOLORVALUE& material, float opacity,
                    const std::string& file, const std::string& label);
// A queued see-through box, handed to the transparent callback, which sets
// the states it was queued with and draws it (lwRenderTransparentItem).
struct lwTransparentItem;
using lwTransparentProc = void (*)(const lwTransparentItem& item, void* param);
// While a callback is set, every box queued takes it and its parameter
// along; lwUpdateSceneTransparentObject then calls it once per such box in
// place of drawing the box. Null, null: boxes queue without one.
void lwSetTransparentProc(lwTransparentProc proc, void* param);
void lwRenderTransparentItem(const lwTransparentItem& item);
// Draws the queued see-through boxes, farthest first, and empties the queue.
void lwUpdateSceneTransparentObject();
// The number of boxes waiting for the transparent pass.
size_t lwGetTransparentObjectCount();

// Ray against an axis-aligned box under a matrix: the distance along the
// (normalised) ray in world units.
bool VLRayHitsBox(const D3DXMATRIX& world, const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax,
                  const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* distance);

} // namespace Vexlor
