#pragma once
// The skill states a character is under.
//
// FIXME: the skill-state set is not built yet. Until it is, a character is
// under no state: nothing is active and clearing has nothing to end.
class CSkillStateMgr {
public:
    int GetActiveCnt() const { return 0; }
    void Clear() {}
};
