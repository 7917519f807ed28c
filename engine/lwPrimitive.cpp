/*
 * Draws model parts as boxes or flat screen rectangles, tests rays against them and keeps each
 * part's settings. Render hands the part to VLDrawModelBox, which drops it at zero opacity, draws
 * it at once through DrawBoxNow at full opacity, and queues a copy in between.
 * lwUpdateSceneTransparentObject later empties that queue from far to near, through the callback
 * stored with the item or through lwRenderTransparentItem. The queue and the current callback are
 * globals without a lock, so queueing and the transparent pass belong on one thread. Stage values,
 * lit textures and controller plays are kept for callers and do not change the drawing.
 */
#include "engine/lwPrimitive.h"

#include "engine/CVLFont.h"
#include "engine/VLRender.h"
#include "platform/LogSink.h"
#include "platform/Path.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Vexlor {
namespace {

constexpr uint32_t kBoxFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;
constexpr int kLabelGap = 14;

// The member order follows kBoxFvf: position (12 bytes), normal (12), then diffuse colour (4). The
// device reads the raw array with this stride, so the format and the struct have to change
// together.
struct BoxVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
};
static_assert(sizeof(BoxVertex) == 28, "position, normal and colour");

// A box's name on the screen (its model file or skeleton) is a developer's
// view of which box is which model; the player sees the boxes alone. The
// names show with GIX_MODEL_LABELS set to anything but "0", and the draw
// record carries them always.
bool ShowsModelLabels()
{
    // The environment is read once, at the first call; changing the variable later in the run has
    // no effect.
    static const bool show = [] {
        const char* setting = std::getenv("GIX_MODEL_LABELS");
        return setting && *setting && std::strcmp(setting, "0") != 0;
    }();
    return show;
}

} // namespace

// Holds copies of the draw's inputs, because the caller's matrix and strings may be gone when the
// transparent pass runs. It stays outside the unnamed namespace since the header declares it for
// callbacks.
struct lwTransparentItem {
    D3DXMATRIX world;
    VLPartFile part;
    D3DCOLORVALUE material;
    float opacity;
    std::string file;
    std::string label;
    float depth;
    lwTransparentProc proc;
    void* param;
};

namespace {

using QueuedBox = lwTransparentItem;

std::vector<QueuedBox>& TransparentQueue()
{
    static std::vector<QueuedBox> queue;
    return queue;
}

lwTransparentProc g_transparentProc = nullptr;
void* g_transparentParam = nullptr;

// Finds the first key at or after the frame and blends from the key before it; outside the keys
// the nearest end value holds. With keys 0 -> 0.0 and 10 -> 1.0, frame 2.5 gives t = 0.25 and the
// value 0.25. The keys have to be sorted by frame, which InsertKey sees to.
template <typename Value>
Value Interpolate(const std::vector<std::pair<uint32_t, Value>>& keys, float frame, Value none)
{
    if (keys.empty())
        return none;
    if (frame <= float(keys.front().first))
        return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (frame <= float(keys[i].first)) {
            const float span = float(keys[i].first - keys[i - 1].first);
            const float t = span > 0.0f ? (frame - float(keys[i - 1].first)) / span : 1.0f;
            return keys[i - 1].second + (keys[i].second - keys[i - 1].second) * t;
        }
    }
    return keys.back().second;
}

template <typename Key>
void InsertKey(std::vector<Key>& keys, Key key)
{
    // lower_bound keeps the list sorted whatever order keys are added in. A key for a frame
    // already held goes before the older one, so Interpolate gives the newer value at exactly that
    // frame, while the older one starts the blend towards the next key.
    const auto at = std::lower_bound(keys.begin(), keys.end(), key,
                                     [](const Key& a, const Key& b) { return a.first < b.first; });
    keys.insert(at, key);
}

bool ValidStage(int stage, const char* what)
{
    if (stage >= 0 && stage < lwAnimCtrl::kStages)
        return true;
    platform::LogLine("engine", "%s: texture stage %d does not exist\n", what, stage);
    return false;
}

// The triangles of the box's faces that turn towards the eye (given in the
// box's space), each face in one flat colour with its normal; the count of
// triangles.
int BoxTriangles(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, const D3DXVECTOR3& eye, uint32_t colour,
                 BoxVertex out[36])
{
    // Bit 0 of a corner's index picks hi.x, bit 1 hi.y and bit 2 hi.z, so corner 5 is (hi.x, lo.y,
    // hi.z). The face table below relies on this numbering.
    const D3DXVECTOR3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
                              {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}};
    struct Face {
        int a, b, d, e;
        D3DXVECTOR3 normal;
    };
    const Face faces[6] = {{0, 2, 3, 1, {0, 0, -1}}, {4, 5, 7, 6, {0, 0, 1}}, {0, 1, 5, 4, {0, -1, 0}},
                           {2, 6, 7, 3, {0, 1, 0}},  {0, 4, 6, 2, {-1, 0, 0}}, {1, 3, 7, 5, {1, 0, 0}}};
    int n = 0;
    for (const Face& f : faces) {
        // One corner is enough for the test, since each point of a face's plane gives the same dot
        // product with its normal. For a box from -1 to 1 and an eye at (0, 0, 5), the +z face
        // gives 4 and stays; the +x face gives -1 and is skipped, as are faces seen edge-on. An
        // eye inside the box leaves no face at all.
        const D3DXVECTOR3 toEye = eye - c[f.a];
        if (D3DXVec3Dot(&toEye, &f.normal) <= 0.0f)
            continue;
        // Splits the quad a, b, d, e into the triangles a-b-d and a-d-e. Six faces of six vertices
        // are the most this can write, which is the size of out.
        for (int corner : {f.a, f.b, f.d, f.a, f.d, f.e}) {
            out[n++] = BoxVertex{c[corner].x, c[corner].y, c[corner].z, f.normal.x, f.normal.y, f.normal.z, colour};
        }
    }
    return n / 3;
}

void PartBox(const VLPartFile& part, D3DXVECTOR3* lo, D3DXVECTOR3* hi)
{
    const D3DXVECTOR3 half = part.size * 0.5f;
    *lo = part.offset - half;
    *hi = part.offset + half;
}

// The part's extent on the screen; false when it lies behind the eye.
bool ScreenBox(const D3DXMATRIX& world, const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, int box[4])
{
    // Starts inverted, so the first projected corner sets each side. When no corner projects, the
    // box keeps these extremes and must not be used; the false result says so.
    box[0] = box[1] = std::numeric_limits<int>::max();
    box[2] = box[3] = std::numeric_limits<int>::min();
    bool seen = false;
    for (int i = 0; i < 8; ++i) {
        D3DXVECTOR3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z), at;
        D3DXVec3TransformCoord(&at, &corner, &world);
        int x = 0, y = 0;
        if (!g_Render.WorldToScreen(at.x, at.y, at.z, &x, &y))
            continue;
        seen = true;
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        // Right and bottom lie one past the last pixel: corners at x 10 and 20 give the range 10
        // to 21, and a single point is still one pixel wide.
        box[2] = std::max(box[2], x + 1);
        box[3] = std::max(box[3], y + 1);
    }
    return seen;
}

uint32_t MaterialColour(uint32_t colour, const D3DCOLORVALUE& material, float opacity)
{
    const D3DXCOLOR base(colour);
    const D3DXCOLOR out(base.r * material.r, base.g * material.g, base.b * material.b,
                        std::clamp(base.a * material.a * opacity, 0.0f, 1.0f));
    return D3DCOLOR(out);
}

// Draws without looking at the queue, so it serves both the opaque path and the transparent pass.
// A sprite is drawn as the filled screen rectangle around its projected corners. A world matrix
// without an inverse draws no faces, yet the extent is still computed and the draw may still be
// recorded.
void DrawBoxNow(const D3DXMATRIX& world, const VLPartFile& part, const D3DCOLORVALUE& material, float opacity,
                const std::string& file, const std::string& label)
{
    D3DXVECTOR3 lo, hi;
    PartBox(part, &lo, &hi);
    const uint32_t colour = MaterialColour(part.colour, material, opacity);
    IDirect3DDevice8* device = g_Render.GetDevice();
    uint32_t blend = 0;
    // The blend state is saved here and put back before the early return for unseen boxes, so a
    // see-through box off the screen does not leave its blend setting behind for later draws.
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    const bool seeThrough = opacity < 1.0f;
    if (seeThrough)
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetVertexShader(kBoxFvf);
    D3DXMATRIX inverse;
    if (part.shape == VLShape::Box && D3DXMatrixInverse(&inverse, nullptr, &world)) {
        D3DXVECTOR3 eye;
        // The eye is taken into the box's own space, where the face normals are plain axes; the
        // facing test then holds for rotated and scaled worlds too.
        D3DXVec3TransformCoord(&eye, &g_Render.GetEye(), &inverse);
        BoxVertex vertices[36];
        const int triangles = BoxTriangles(lo, hi, eye, colour, vertices);
        if (triangles > 0)
            device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(triangles), vertices, sizeof(BoxVertex));
    }
    int box[4] = {};
    const bool seen = ScreenBox(world, lo, hi, box);
    if (seen && part.shape == VLShape::Sprite)
        g_Render.FillRect(box[0], box[1], box[2], box[3], colour);
    if (seeThrough)
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    if (!seen)
        return;
    // The record copies the file and label: only while recording.
    if (g_Render.GetRecorder().IsEnabled()) {
        VLDrawCall call(VLDrawKind::Model, box[0], box[1], box[2], box[3], colour, label);
        call.world.from[0] = world._41;
        call.world.from[1] = world._42;
        call.world.from[2] = world._43;
        call.world.file = file;
        call.world.opacity = opacity;
        device->GetRenderState(D3DRS_LIGHTING, &call.world.lighting);
        device->GetRenderState(D3DRS_FOGENABLE, &call.world.fogEnable);
        device->GetRenderState(D3DRS_FOGCOLOR, &call.world.fogColor);
        g_Render.GetRecorder().Add(std::move(call));
    }
    CVLFont* font = g_Render.GetSystemFont();
    if (font && !label.empty() && ShowsModelLabels())
        font->DrawText(label.c_str(), box[0], box[1] - kLabelGap, 0xffffffff);
}

} // namespace

void lwTexAnimKeys::AddPosKey(uint32_t frame, const D3DXVECTOR3& position) { InsertKey(m_positions, {frame, position}); }

void lwTexAnimKeys::AddRotKey(uint32_t frame, float radians) { InsertKey(m_rotations, {frame, radians}); }

uint32_t lwTexAnimKeys::GetFrameCount() const
{
    uint32_t last = 0;
    if (!m_positions.empty())
        last = std::max(last, m_positions.back().first);
    if (!m_rotations.empty())
        last = std::max(last, m_rotations.back().first);
    // Each list is sorted, so its last entry has the highest frame. Last keys at 3 and 7 give 8
    // frames; without keys the count is 1, which keeps FrameMove at frame 0.
    return last + 1;
}

void lwTexAnimKeys::FrameMove()
{
    // With a last key at 3 the clock runs 0, 1, 2, 3 and then back to 0, so the last key is shown
    // for one step before the loop restarts.
    m_frame += 1.0f;
    if (m_frame >= float(GetFrameCount()))
        m_frame = 0.0f;
}

D3DXVECTOR3 lwTexAnimKeys::GetPosition() const { return Interpolate(m_positions, m_frame, D3DXVECTOR3()); }

float lwTexAnimKeys::GetRotation() const { return Interpolate(m_rotations, m_frame, 0.0f); }

void lwTexAnimKeys::GetMatrix(D3DXMATRIX* out) const
{
    D3DXMATRIX move;
    const D3DXVECTOR3 at = GetPosition();
    D3DXMatrixRotationZ(out, GetRotation());
    D3DXMatrixTranslation(&move, at.x, at.y, at.z);
    // D3DX matrices act on row vectors, so the left factor applies first: the rotation turns about
    // the origin and does not turn the translation.
    D3DXMatrixMultiply(out, out, &move);
}

void lwAnimCtrl::PlayTexAnim(int stage, const lwTexAnimKeys& keys)
{
    if (!ValidStage(stage, "PlayTexAnim"))
        return;
    // The stage takes its own copy, so the caller may change or destroy its keys afterwards.
    m_keys[stage] = keys;
    m_playing[stage] = true;
}

const lwTexAnimKeys* lwAnimCtrl::GetTexAnim(int stage) const
{
    return stage >= 0 && stage < kStages && m_playing[stage] ? &m_keys[stage] : nullptr;
}

void lwAnimCtrl::FrameMove()
{
    for (int i = 0; i < kStages; ++i) {
        if (m_playing[i])
            m_keys[i].FrameMove();
    }
}

// Resets the whole primitive before taking the new part. This destroys the animation controller,
// so pointers from GetAnimCtrl or CreateAnimCtrl end here. The arguments must not refer to this
// primitive's own file or part, which the reset clears before they are copied.
void lwPrimitive::Init(const std::string& file, const VLPartFile& part)
{
    *this = lwPrimitive();
    m_file = file;
    m_part = part;
}

bool lwPrimitive::GetDummyMatrix(int dummy, D3DXMATRIX* out) const
{
    if (dummy < 0 || dummy >= kMaxDummies || !m_part.dummies[dummy].present)
        return false;
    const D3DXVECTOR3& at = m_part.dummies[dummy].offset;
    D3DXMatrixTranslation(out, at.x, at.y, at.z);
    return true;
}

long lwPrimitive::EnableStage(int stage, bool on)
{
    // A stage number out of range is logged by ValidStage, while stage 1 on a part without a
    // second stage is refused silently.
    if (!ValidStage(stage, "EnableStage") || (stage == 1 && !HasSecondStage()))
        return -1;
    m_stageOn[stage] = on;
    return 0;
}

bool lwPrimitive::IsStageEnabled(int stage) const { return stage >= 0 && stage < lwAnimCtrl::kStages && m_stageOn[stage]; }

long lwPrimitive::SetStageValue(int stage, int index, int value)
{
    if (!ValidStage(stage, "SetStageValue") || index < 0 || index > 1)
        return -1;
    m_stageValue[stage][index] = value;
    return 0;
}

int lwPrimitive::GetStageValue(int stage, int index) const
{
    return stage >= 0 && stage < lwAnimCtrl::kStages && index >= 0 && index < 2 ? m_stageValue[stage][index] : 0;
}

long lwPrimitive::LoadStageTexture(int stage, const std::string& file)
{
    if (!ValidStage(stage, "LoadStageTexture"))
        return -1;
    // The check comes before the store, so a missing file leaves the stage's earlier texture in
    // place.
    if (!platform::PathExists(file)) {
        platform::LogLine("engine", "texture [%s] for stage %d of [%s] does not exist\n", file.c_str(), stage,
                          m_file.c_str());
        return -1;
    }
    m_stageTexture[stage] = file;
    return 0;
}

const std::string& lwPrimitive::GetStageTexture(int stage) const
{
    static const std::string none;
    return stage >= 0 && stage < lwAnimCtrl::kStages ? m_stageTexture[stage] : none;
}

// Makes the controller on the first call and returns the same one afterwards. The primitive owns
// it; callers must not delete it.
lwAnimCtrl* lwPrimitive::CreateAnimCtrl()
{
    if (!m_anim)
        m_anim = std::make_unique<lwAnimCtrl>();
    return m_anim.get();
}

void lwPrimitive::SetLitTexture(const LitTexture& lit)
{
    m_lit = lit;
    m_hasLit = true;
}

// clamp would let NaN through, so non-finite values become fully opaque instead.
void lwPrimitive::SetOpacity(float opacity) { m_opacity = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f; }

void lwPrimitive::FrameMove()
{
    if (m_anim)
        m_anim->FrameMove();
}

void lwPrimitive::Render(const D3DXMATRIX& model, const std::string& label) const
{
    VLDrawModelBox(model, m_part, m_material, m_opacity, m_file, label);
}

void lwPrimitive::GetBox(D3DXVECTOR3* boxMin, D3DXVECTOR3* boxMax) const { PartBox(m_part, boxMin, boxMax); }

bool lwPrimitive::HitTest(const D3DXMATRIX& model, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction,
                          float* distance) const
{
    D3DXVECTOR3 lo, hi;
    PartBox(m_part, &lo, &hi);
    return VLRayHitsBox(model, lo, hi, origin, direction, distance);
}

long lwPrimitiveTexLitA(lwPrimitive* primitive, const char* texture, const char* lit, const char* path, int mode)
{
    if (!primitive || !texture || !lit || !path) {
        platform::LogLine("engine", "lwPrimitiveTexLitA: a primitive or a name is missing\n");
        return -1;
    }
    const std::string textureFile = std::string("texture/") + texture;
    // Path and name are joined as they are, so path has to bring its own trailing separator.
    const std::string litFile = std::string(path) + lit;
    for (const std::string& file : {textureFile, litFile}) {
        if (!platform::PathExists(file)) {
            platform::LogLine("engine", "lit texture [%s] of [%s] does not exist\n", file.c_str(),
                              primitive->GetFile().c_str());
            return -1;
        }
    }
    // The texture name is stored as given, without the "texture/" prefix used for the check,
    // whereas the lit image keeps its full path. Both files are checked first, so a failure leaves
    // the earlier lit texture alone.
    primitive->SetLitTexture(lwPrimitive::LitTexture{texture, litFile, 0, mode});
    return 0;
}

long lwPrimitiveTexLit(lwPrimitive* primitive, const char* lit, const char* path, int value, int mode)
{
    if (!primitive || !lit || !path) {
        platform::LogLine("engine", "lwPrimitiveTexLit: a primitive or a name is missing\n");
        return -1;
    }
    const std::string litFile = std::string(path) + lit;
    if (!platform::PathExists(litFile)) {
        platform::LogLine("engine", "lit texture [%s] of [%s] does not exist\n", litFile.c_str(),
                          primitive->GetFile().c_str());
        return -1;
    }
    primitive->SetLitTexture(lwPrimitive::LitTexture{std::string(), litFile, value, mode});
    return 0;
}

long lwPrimitive::SetState(int state, uint8_t value)
{
    if (state < 0 || state >= kStates) {
        platform::LogLine("engine", "primitive of [%s]: state %d does not exist\n", m_file.c_str(), state);
        return -1;
    }
    m_states[state] = value;
    return 0;
}

uint8_t lwPrimitive::GetState(int state) const { return state >= 0 && state < kStates ? m_states[state] : 0; }

// Keeps at most one record per kind. A repeat overwrites the whole record, without merging by
// mask; a new kind may grow the list and so invalidate pointers obtained from GetAnimCtrlPlay.
long lwPrimitive::PlayAnimCtrl(const lwAnimCtrlPlay& play)
{
    for (lwAnimCtrlPlay& playing : m_ctrlPlays) {
        if (playing.kind == play.kind) {
            playing = play;
            return 0;
        }
    }
    m_ctrlPlays.push_back(play);
    return 0;
}

const lwAnimCtrlPlay* lwPrimitive::GetAnimCtrlPlay(int kind) const
{
    for (const lwAnimCtrlPlay& playing : m_ctrlPlays)
        if (playing.kind == kind)
            return &playing;
    return nullptr;
}

float lwPrimitiveGetObjHeight(const lwPrimitive* primitive) { return primitive ? primitive->GetObjHeight() : 0.0f; }

void VLDrawModelBox(const D3DXMATRIX& world, const VLPartFile& part, const D3DCOLORVALUE& material, float opacity,
                    const std::string& file, const std::string& label)
{
    if (opacity <= 0.0f)
        return;
    if (opacity < 1.0f) {
        // Depth is the distance from the eye to the world matrix's origin and leaves out the
        // part's offset, so parts drawn under one matrix share a depth. The callback is captured
        // now: changing it later does not affect boxes already queued.
        const D3DXVECTOR3 at(world._41, world._42, world._43);
        const D3DXVECTOR3 toEye = at - g_Render.GetEye();
        TransparentQueue().push_back(QueuedBox{world, part, material, opacity, file, label, D3DXVec3Length(&toEye),
                                              g_transparentProc, g_transparentParam});
        return;
    }
    DrawBoxNow(world, part, material, opacity, file, label);
}

void lwUpdateSceneTransparentObject()
{
    std::vector<QueuedBox> queue;
    // Swapping first leaves the shared queue empty while the callbacks run. A box that a callback
    // queues waits for the next pass and cannot disturb this loop.
    queue.swap(TransparentQueue());
    // Blending needs the farther boxes drawn first. The stable sort keeps boxes of equal depth in
    // the order they were queued.
    std::stable_sort(queue.begin(), queue.end(), [](const QueuedBox& a, const QueuedBox& b) { return a.depth > b.depth; });
    for (const QueuedBox& box : queue) {
        if (box.proc)
            box.proc(box, box.param);
        else
            lwRenderTransparentItem(box);
    }
}

void lwSetTransparentProc(lwTransparentProc proc, void* param)
{
    g_transparentProc = proc;
    g_transparentParam = param;
}

void lwRenderTransparentItem(const lwTransparentItem& item)
{
    // Goes straight to DrawBoxNow, because VLDrawModelBox would put an item with opacity below 1
    // back in the queue.
    DrawBoxNow(item.world, item.part, item.material, item.opacity, item.file, item.label);
}

size_t lwGetTransparentObjectCount() { return TransparentQueue().size(); }

bool VLRayHitsBox(const D3DXMATRIX& world, const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax,
                  const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, float* distance)
{
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, nullptr, &world))
        return false;
    D3DXVECTOR3 unit;
    D3DXVec3Normalize(&unit, &direction);
    D3DXVECTOR3 from, along;
    D3DXVec3TransformCoord(&from, &origin, &inverse);
    // The local direction is deliberately left unnormalised. Under a world scale of 2 its length
    // is 0.5, so a face 5 local units away is reached at 5 / 0.5 = 10, the distance in world
    // units.
    D3DXVec3TransformNormal(&along, &unit, &inverse);
    // Written as a negated comparison so that a NaN length is refused along with a zero one.
    if (!(D3DXVec3Length(&along) > 0.0f))
        return false;
    // The local ray moves as the unit world ray does: its entry is the
    // distance in world units.
    return VLRayBoxEntry(boxMin, boxMax, from, along, distance);
}

} // namespace Vexlor
