#pragma once
// The character action requests: a character begins an action (kind and
// the kind's parameter block, and the state that waits for the answer, or
// null) or asks the server to end its current one.
//
// FIXME: the request senders are not built yet. Until they are, these keep
// only the last request and a count of each, so the callers' tests can read
// them back; nothing is sent and nothing is answered.
#include "world/stNetMoveInfo.h"

#include <cstdint>

class CActionState;
class CCharacter;

void CS_BeginAction(CCharacter* cha, int kind, void* param, CActionState* state);
void CS_EndAction(CActionState* state);

struct ActionRequestRecord {
    int nBeginCount = 0;
    int nEndCount = 0;
    CCharacter* pCha = nullptr;
    int nKind = 0;
    CActionState* pState = nullptr;
    CActionState* pEndState = nullptr;
    // A copy of the last move block (kind 1).
    stNetMoveInfo stMove{};
};

ActionRequestRecord& GetActionRequests();
