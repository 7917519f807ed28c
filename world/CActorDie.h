#pragma once
// Something the server announced that must wait until a character is seen
// to die (the item a monster drops, the mission progress its death brings).
// The dying character's actor owns it, runs it once and deletes it.
class CActorDie {
public:
    CActorDie() = default;
    CActorDie(const CActorDie&) = delete;
    CActorDie& operator=(const CActorDie&) = delete;
    virtual ~CActorDie() = default;
    virtual void Exec() {}
};
