#pragma once
// What a character is doing: its running action state and the states queued
// behind it, first in first out. Everything that makes a character act goes
// through here: the mouse and keys, the server's messages, the scripts, the
// states themselves. The character drives it once a frame and hands it the
// model's pose events, which go to the running state.
//
// With nothing to do the character stands in its idle pose; a player that
// is not a ship, and some monsters, now and then play their rest pose. The
// actor also keeps the character's dead flag, the pool of harms that hold
// fight results back until the attack's impact, and the actions that wait
// for the character's death.
#include <deque>
#include <memory>
#include <typeinfo>
#include <vector>

class CActionState;
class CActorDie;
class CCharacter;
class CServerHarm;

class CActor {
public:
    // Idle frames of a player before its rest pose.
    static constexpr int kPlayerRestFrames = 960;
    static constexpr int kIdlePose = 1;
    static constexpr int kRestPose = 2;

    explicit CActor(CCharacter* cha);
    ~CActor();
    CActor(const CActor&) = delete;
    CActor& operator=(const CActor&) = delete;

    // Queues the state behind the running one, or starts it at once on an
    // idle actor (true whatever its start gives). A dead actor refuses it.
    bool AddState(std::unique_ptr<CActionState> state);
    // As AddState, but the state runs next.
    bool InsertState(std::unique_ptr<CActionState> state);
    // Replaces whatever the character does: the queue is dropped, the
    // running state cancelled, and the new state runs when it has finished.
    // Refused when the state does not allow its start.
    bool SwitchState(std::unique_ptr<CActionState> state);
    void CancelState();
    void CancelOrIdle();
    void FinishState();
    // The server refused the character's action. A skill of the main
    // character that the skill checker now refuses, with what the server
    // sent ahead of its refusal, gets the checker's line in the chat.
    void FailedAction();
    void ClearQueue();

    CActionState* GetCurState() const { return m_pCurState.get(); }
    CActionState* PeekNextState() const { return m_Queue.empty() ? nullptr : m_Queue.front().get(); }
    bool IsQueueEmpty() const { return m_Queue.empty(); }
    // The running state when it is of exactly that class, else the first
    // queued one that is, else null.
    CActionState* FindState(const std::type_info& type) const;
    // The state the server's next answer belongs to: the running one unless
    // the server has ended it, else the first queued one it has not ended.
    CActionState* GetServerState() const;
    // The running or a queued state of that fight id.
    CActionState* FindStateByFightID(int fightId) const;

    CCharacter* GetCha() const { return m_pCha; }
    bool IsLive() const { return !m_bDie; }
    bool GetIsDie() const { return m_bDie; }
    // The shadow follows; a character that lives again stands idle.
    void SetIsDie(bool die);

    // The idle pose for the fight area, and the rest pose's countdown.
    void PlayIdlePose();
    int GetIdleCount() const { return m_nIdleCount; }
    // The rest pose never comes (map events and some monsters stand still).
    void DisableIdle() { m_nIdleCount = -1; }
    // Plays a pose through a pose state that replaces what the character
    // does; report sends the pose to the server.
    bool PlayPose(int pose, bool keepPose, bool report);

    void FrameMove();
    // The model's pose events: a pose began, reached a key frame, ended.
    void ActionBegin(int pose);
    void ActionFrame(int pose, int key);
    void ActionEnd(int pose);

    // The character leaves the scene: every state goes, every held result is
    // released and every harm freed, the death actions run.
    void Reset();
    void RunDieActions();
    bool AddDieAction(std::unique_ptr<CActorDie> action);
    // A free harm of the pool, reserved; the pool grows when none is free.
    CServerHarm* CreateHarmMgr();
    CServerHarm* FindHarm(int fightId) const;
    int GetHarmCount() const { return static_cast<int>(m_Harms.size()); }

private:
    enum class QueueEnd { kTail, kHead };

    bool _QueueState(std::unique_ptr<CActionState> state, QueueEnd end);
    void _StopRestCountdown();
    void _MakeCurrent(std::unique_ptr<CActionState> state);
    void _EndCurrent();
    void _ReportRefusedSkill() const;

    std::unique_ptr<CActionState> m_pCurState;
    std::deque<std::unique_ptr<CActionState>> m_Queue;
    CCharacter* m_pCha;
    std::vector<std::unique_ptr<CServerHarm>> m_Harms;
    std::vector<std::unique_ptr<CActorDie>> m_DieActions;
    int m_nIdleCount = -1;
    bool m_bDie = false;
};
