#pragma once
// A flying magic: the models of one single effect (CVLModelEff) moved by a
// flight behaviour that the game chooses by the render index. The control
// keeps the flight state in public fields, which the game's behaviours read
// and write directly; the control itself only starts a flight (Emission),
// counts its start delay, ends it (Stop, SetInValid) and draws it.
//
// Emission(from, to) starts at from toward to: position = start = from,
// end = target = to, direction the unit vector from start to end (zero when
// they meet), total distance |to - from| and remaining squared distance
// |to - from|^2, travelled 0, the trail's count and timer 0, the arc's
// distance 0. The arc runs around a centre half the distance below the
// middle of the two points, with the start on it: radius |from - centre|,
// so a flight along it rises over the middle and comes down at the end.
// A target distance given before (SetTargetDist, above 0) makes a flight of
// that length along the direction instead: the end and target points move
// to start + direction x distance.
//
// A start delay (SetDailTime) counts down by the frame time in FrameMove;
// while it runs IsDail holds and the models do not play. Main thread only.
#include "engine/CVLModelEff.h"
#include "engine/VLMath.h"

#include <vector>

namespace Vexlor {

class CMagicCtrl;
class CVLResManger;
struct SkillCtrl;

// A flight behaviour: moves the control one frame; node is the game's
// effect object that runs it.
using MagicFlyProc = void (*)(CMagicCtrl* ctrl, void* node);

class CMagicCtrl {
public:
    // Reads the magic's record and its particle file from the resource
    // manager; false, with a log line, for a missing manager, record or file
    // (the control then holds no model).
    bool Create(int magicId, CVLResManger* res);
    int GetMagicID() const { return m_magicId; }
    int GetRenderIdx() const { return m_renderIdx; }
    // Not playing, not stopped, no delay, the record's speed, no target and
    // no target distance; the flight state is cleared and the models
    // rewound. The flight behaviour and the play rate stay.
    void Reset();

    void SetVel(float speed) { m_fVel = speed; }
    void SetTargetDist(float metres) { m_fTargetDist = metres; }
    void SetTargetID(int id) { m_nTargetID = id; }
    void SetDailTime(float seconds);
    bool IsDail() const { return m_fDail > 0.0f; }
    void SetSkillCtrl(const SkillCtrl* ctrl);

    void Emission(const D3DXVECTOR3* from, const D3DXVECTOR3* to);
    void Stop();
    bool IsStop() const { return m_stopped; }
    void SetInValid() { m_playing = false; }
    bool IsPlaying() const { return m_playing; }
    void MoveTo(const D3DXVECTOR3* point);
    // Turns the direction toward the point (left as it is when they meet).
    void ResetDir(const D3DXVECTOR3* point);

    int GetModelNum() const { return int(m_models.size()); }
    // Null outside 0 .. GetModelNum() - 1.
    CVLModelEff* GetModelEff(int index);

    void FrameMove(uint32_t tick);
    // Draws the models at the position while playing.
    void Render();

    // The flight state.
    MagicFlyProc m_pfnRender = nullptr;
    int m_nTargetID = -1;
    D3DXVECTOR3 m_vPos;
    D3DXVECTOR3 m_vDir;
    float m_fVel = 0.0f;
    D3DXVECTOR3 m_vEnd;
    D3DXVECTOR3 m_vStart;
    D3DXVECTOR3 m_vTarget;
    float m_fDist = 0.0f;
    float m_fCurDist = 0.0f;
    float m_fDistSq = 0.0f;
    float m_fShiftSq = 0.0f;
    D3DXVECTOR3 m_vShiftDir;
    float m_fArcRadius = 0.0f;
    D3DXVECTOR3 m_vArcCentre;
    float m_fArcDist = 0.0f;
    int m_nTrailNum = 0;
    float m_fTrailTime = 0.0f;

private:
    float _FrameTime() const;

    int m_magicId = -1;
    int m_renderIdx = 0;
    float m_recordVel = 0.0f;
    float m_rate = 1.0f;
    float m_fTargetDist = 0.0f;
    float m_fDail = 0.0f;
    bool m_playing = false;
    bool m_stopped = false;
    CVLResManger* m_res = nullptr;
    std::vector<CVLModelEff> m_models;
};

} // namespace Vexlor
