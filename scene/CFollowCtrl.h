#pragma once
// Keeps the main character following a player or repeating a skill; the
// world scene runs it every frame through its mouse controller.
// FIXME: following and skill repetition come with the controller's own
// issue; until then the frames and the clears are only counted.
class CFollowCtrl {
public:
    void FrameMove() { ++m_nFrameCount; }
    void Clear() { ++m_nClearCount; }

    int m_nFrameCount = 0;
    int m_nClearCount = 0;
};
