#pragma once
// The cooldown shade over a square icon: a translucent square wiped away
// clockwise, like a clock's hand sweeping from twelve o'clock, over a given
// time. The square is a fan of eight triangles from its centre; the hand's
// point walks round the edge and every corner it has passed collapses onto
// it, so the fan covers only what the hand has not yet swept.
//
// Time comes from the engine's frame time (CVLResManger::GetDailTime).
// Main thread only.
#include <cstdint>

class CAniClock {
public:
    static constexpr int kVertices = 10;

    // A pre-transformed coloured vertex, as the device reads it.
    struct Vertex {
        float x;
        float y;
        float z;
        float rhw;
        uint32_t colour;
    };
    static_assert(sizeof(Vertex) == 20);

    CAniClock() = default;
    virtual ~CAniClock() = default;

    // A square of size pixels in the colour (ARGB), not running.
    bool Create(int size, uint32_t colour);
    // Starts the wipe over ms milliseconds; a running clock keeps its first
    // duration. A duration of 0 or less finishes at once.
    void Start(int ms);
    // Back to the whole square with a new duration.
    void Reset(int ms);
    bool IsFree() const { return !m_bRunning; }
    void FrameMoveIfRunning()
    {
        if (m_bRunning)
            FrameMove(0);
    }
    // Advances the wipe by the engine's frame time.
    virtual void FrameMove(uint32_t tick);
    // Draws the wipe with its top-left corner at the screen point, while
    // running.
    void Render(int x, int y);

    const Vertex* GetVertices() const { return m_Vertices; }
    const Vertex* GetDrawVertices() const { return m_DrawVertices; }
    float GetAngle() const { return m_fAngle; }
    float GetDuration() const { return m_fDuration; }

private:
    struct Position {
        float x;
        float y;
        float z;
        float rhw;
    };

    void _BuildPositions();
    void _MoveHand(int eighth, float t);

    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nRight = 0;
    int m_nBottom = 0;
    bool m_bRunning = false;
    float m_fDuration = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fAngle = 0.0f;
    Vertex m_Vertices[kVertices] = {};
    Vertex m_DrawVertices[kVertices] = {};
    Position m_Start[kVertices] = {};
};
