#pragma once
// A throttled test whether the ground under a node changed: at most every
// 500 ms it reads the ground height again, and only while the node stands
// where it stood at the last check.
#include <cstdint>

class CSceneNode;

class GroundCheck {
public:
    static constexpr uint32_t kInterval = 500;
    static constexpr float kUnknown = -12345.0f;

    explicit GroundCheck(const CSceneNode* node) : m_pNode(node) {}

    void Reset();
    // True when the node moved since the last check or the ground under it
    // is now at another height; false before the next check is due.
    bool Changed(uint32_t tick);

private:
    const CSceneNode* m_pNode;
    uint32_t m_dwNextTick = 0;
    float m_fHeight = kUnknown;
    int m_nX = -1;
    int m_nY = -1;
};
