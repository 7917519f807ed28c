#include "net/ActionRequests.h"

namespace {

constexpr int kMoveKind = 1;

} // namespace

ActionRequestRecord& GetActionRequests()
{
    static ActionRequestRecord record;
    return record;
}

void CS_BeginAction(CCharacter* cha, int kind, void* param, CActionState* state)
{
    ActionRequestRecord& record = GetActionRequests();
    ++record.nBeginCount;
    record.pCha = cha;
    record.nKind = kind;
    record.pState = state;
    if (kind == kMoveKind && param)
        record.stMove = *static_cast<const stNetMoveInfo*>(param);
}

void CS_EndAction(CActionState* state)
{
    ActionRequestRecord& record = GetActionRequests();
    ++record.nEndCount;
    record.pEndState = state;
}
