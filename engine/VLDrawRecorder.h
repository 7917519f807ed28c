#pragma once
// Every draw call of the current frame as data, so that a test can assert
// what a frame drew without reading pixels. The renderer fills it while
// recording is on and empties it when a frame begins.
#include <cstdint>
#include <string>
#include <vector>

namespace Vexlor {

enum class VLDrawKind {
    FillRect, FrameRect, Line, Picture, Text, Sprite, Tile, Primitive, Line3D, Model,
    // The mouse cursor, drawn last in a frame: its hot spot in x1, y1, its file in text.
    Cursor,
    // The effects of the 3D world: particle and magic sprites, floating
    // texts and ground decals.
    EffectSprite, FloatText, Decal,
    // The device's viewport set (its rectangle) and cleared (the viewport,
    // the colour; the clear flags in world.primitiveType, the depth in
    // world.from[2]).
    Viewport, Clear,
    // The layers kept from the last frame put back (the whole screen in
    // x1..y2) instead of their primitives drawn again.
    KeptLayers,
    // The kept overlay put back in some or all columns of rows (how many
    // rows in y2) instead of drawn again there.
    KeptOverlay,
};

// What a 3D draw records beyond the common fields.
struct VLDraw3D {
    // Primitive batches: the primitive type and count, and the states they
    // drew with (the device's render-state values).
    uint32_t primitiveType = 0;
    uint32_t primitiveCount = 0;
    uint32_t zEnable = 0;
    uint32_t zWrite = 0;
    uint32_t alphaBlend = 0;
    uint32_t srcBlend = 0;
    uint32_t destBlend = 0;
    uint32_t fillMode = 0;
    uint32_t cullMode = 0;
    uint32_t lighting = 0;
    // 3D lines: the two end points in metres. Models: their position in
    // from, the model file and the opacity; the common fields hold the
    // screen box, the colour and the label.
    float from[3] = {};
    float to[3] = {};
    std::string file;
    float opacity = 1.0f;
    // Effects. Sprites: the particle file in file (or the magic id, -1 for
    // a particle), the position in from, the alpha in opacity, the scale;
    // the common fields hold the screen box and the colour. Floating texts:
    // the text and its screen point in the common fields, the position in
    // from, the direction in to, the kind and the style. Decals: the
    // texture in file, the centre in from, the size, the angle in radians,
    // the colour and the blend factors (srcBlend, destBlend).
    int magicId = -1;
    float scale[3] = {1.0f, 1.0f, 1.0f};
    float size = 0.0f;
    float angle = 0.0f;
    int textKind = 0;
    int textStyle = 0;
    // Models: the device's fog switch and colour when they were drawn
    // (D3DRS_FOGENABLE, D3DRS_FOGCOLOR), with lighting above.
    uint32_t fogEnable = 0;
    uint32_t fogColor = 0;
};

struct VLDrawCall {
    VLDrawCall() = default;
    VLDrawCall(VLDrawKind k, int left, int top, int right, int bottom, uint32_t argb, std::string what)
        : kind(k), x1(left), y1(top), x2(right), y2(bottom), colour(argb), text(std::move(what))
    {
    }

    VLDrawKind kind = VLDrawKind::FillRect;
    // Rectangles: left, top, right, bottom (right and bottom exclusive).
    // Lines: the two end points. Pictures and texts: the top-left corner in
    // x1, y1 and the drawn size in x2 - x1, y2 - y1. Sprites: the position
    // (truncated) in x1, y1 and the end of the scaled extent in x2, y2. Map
    // tiles: the tile's x and y in x1, y1.
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    // ARGB; pictures record 0xFFFFFFFF, primitive batches their first
    // vertex's colour.
    uint32_t colour = 0;
    std::string text;     // the GBK text, or the picture's or texture's file name
    // Primitive batches: the name of stage 0's texture in text; for
    // pre-transformed vertices their screen box in x1..y2 (right and bottom
    // inclusive) and the first two vertices in world.from and world.to.
    // Sprites: the position as given, the source rectangle in texels and the scale.
    float x = 0.0f;
    float y = 0.0f;
    float srcLeft = 0.0f;
    float srcTop = 0.0f;
    float srcRight = 0.0f;
    float srcBottom = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    VLDraw3D world;
};

class VLDrawRecorder {
public:
    void Enable(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    void Clear() { m_calls.clear(); }
    void Add(VLDrawCall call)
    {
        if (m_enabled)
            m_calls.push_back(std::move(call));
    }
    const std::vector<VLDrawCall>& GetCalls() const { return m_calls; }

private:
    bool m_enabled = false;
    std::vector<VLDrawCall> m_calls;
};

} // namespace Vexlor
