#pragma once
// How a flying magic moves each frame, and how a group of magics is
// launched. Every magic control of an effect node carries one of seven
// flight behaviours, chosen by the control's render index; a magic group
// launches its controls with one of two emission operations, chosen by the
// group record. The frame time is the resource manager's; in every flight a
// frame's step is speed x frame time.
#include "engine/CMagicCtrl.h"
#include "engine/VLMath.h"

class CEffectObj;

using MagicEmitProc = void (*)(CEffectObj* node, const D3DXVECTOR3* from, const D3DXVECTOR3* to);

// Straight, ending on the target point or under the ground.
void MagicFlyStraight(Vexlor::CMagicCtrl* ctrl, void* node);
// Straight, through the ground.
void MagicFlyStraightAir(Vexlor::CMagicCtrl* ctrl, void* node);
// Follows the target character, at most 1.5 m a frame.
void MagicFlyTrack(Vexlor::CMagicCtrl* ctrl, void* node);
// Straight, with a trail of fading copies that grows every 0.6 s.
void MagicFlyTrail(Vexlor::CMagicCtrl* ctrl, void* node);
// Along the arc around the control's arc centre.
void MagicFlyArc(Vexlor::CMagicCtrl* ctrl, void* node);
// Stays at the start until its models stop playing.
void MagicStayAtStart(Vexlor::CMagicCtrl* ctrl, void* node);
// Straight for its distance, without snapping to the target.
void MagicFlyRange(Vexlor::CMagicCtrl* ctrl, void* node);

// The group's controls fan out in the horizontal plane over the node's fan
// spread.
void MagicEmitFan(CEffectObj* node, const D3DXVECTOR3* from, const D3DXVECTOR3* to);
// The group's controls start one after the other, 0.2 s apart.
void MagicEmitStagger(CEffectObj* node, const D3DXVECTOR3* from, const D3DXVECTOR3* to);

// The flight behaviour of a render index and the emission of a group's
// emission index; null, with a log line, outside the tables.
Vexlor::MagicFlyProc GetMagicFlyProc(int renderIdx);
MagicEmitProc GetMagicEmitProc(int emitIdx);

// Both horizontal distances strictly below the tolerance; height ignored.
bool IsNearXY(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float tolerance);
