#pragma once
// Every draw call of the current frame as data, so that a test can assert
// what a frame drew without reading pixels. The renderer fills it while
// recording is on and empties it when a frame begins.
#include <cstdint>
#include <string>
#include <vector>

namespace Vexlor {

enum class VLDrawKind { FillRect, FrameRect, Line, Picture, Text, Sprite };

struct VLDrawCall {
    VLDrawKind kind = VLDrawKind::FillRect;
    // Rectangles: left, top, right, bottom (right and bottom exclusive).
    // Lines: the two end points. Pictures and texts: the top-left corner in
    // x1, y1 and the drawn size in x2 - x1, y2 - y1. Sprites: the position
    // (truncated) in x1, y1 and the end of the scaled extent in x2, y2.
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    uint32_t colour = 0;  // ARGB; pictures record 0xFFFFFFFF
    std::string text;     // the GBK text, or the picture's or texture's file name
    // Sprites: the position as given, the source rectangle in texels and the scale.
    float x = 0.0f;
    float y = 0.0f;
    float srcLeft = 0.0f;
    float srcTop = 0.0f;
    float srcRight = 0.0f;
    float srcBottom = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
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
