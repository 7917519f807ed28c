#pragma once
// Something the server announced that must wait until a character is seen
// to die (the item a monster drops, the mission progress its death brings).
// The dying character's actor owns it, runs it once and deletes it; with no
// character to wait for, its creator runs it at once.
#include <cstdint>

class CCharacter;
class CSceneItem;

class CActorDie {
public:
    CActorDie() = default;
    CActorDie(const CActorDie&) = delete;
    CActorDie& operator=(const CActorDie&) = delete;
    virtual ~CActorDie() = default;
    virtual void Exec() {}
};

// An item a monster dropped: it flies out of the monster to where it lies,
// shows, and plays its record's drop effect. Item and monster are pooled
// nodes; each is remembered with the world id it had when it was given, so
// a node that left use or now stands for something else is never flown: a
// lost item is skipped, a lost monster gives no flight.
class CMonsterItem : public CActorDie {
public:
    static constexpr float kFlightAngularSpeed = 3.5f;
    static constexpr float kFlightRadius = 5.0f;

    void SetItem(CSceneItem* item);
    void SetCha(CCharacter* cha);
    void Exec() override;

private:
    void _PlayDropEffect();

    CSceneItem* m_pItem = nullptr;
    uint32_t m_dwItemWorldID = 0;
    CCharacter* m_pCha = nullptr;
    uint32_t m_dwChaWorldID = 0;
};

// A line of mission progress naming the monster whose death it counts.
class CMissionTrigger : public CActorDie {
public:
    // The notice as the network client delivers it.
    struct stNotice {
        uint8_t chKind = 0;
        uint16_t sFirstValue = 0;
        uint16_t sMonsterType = 0;
        uint16_t sSecondValue = 0;
    };
    static constexpr int kNameSize = 64;

    void SetData(const stNotice& notice) { m_Notice = notice; }
    const stNotice& GetData() const { return m_Notice; }
    // The mid-screen text 3 with the monster's name (text 2 when its type
    // is unknown), the second value and the first.
    void Exec() override;

private:
    stNotice m_Notice;
};
