#pragma once
// The base of everything a character can be busy with: walking, attacking,
// posing, talking, picking up, dying. A state is made on the heap for one
// actor, handed to that actor's queue, started when it reaches the front,
// driven each frame, told about the model's pose events and the server's
// answers, and ended and deleted by the queue once it has finished.
//
// A state that reports to the server (IsSend) asks the server to end it when
// it is cancelled, and cannot start for a dead character. A state made with
// IsOver already set is a one-shot: it does its work when it starts and ends
// on its first frame.
#include <cstdint>

class CActor;
class CCharacter;

class CActionState {
public:
    // The fight id of an action the server has not named.
    static constexpr int32_t kNoFightID = 2147483647;

    explicit CActionState(CActor* actor) : m_pActor(actor) {}
    // The flags a class starts with: whether it reports to the server, and
    // whether it is a one-shot.
    CActionState(CActor* actor, bool send, bool over) : m_bIsSend(send), m_bIsOver(over), m_pActor(actor) {}
    CActionState(const CActionState&) = delete;
    CActionState& operator=(const CActionState&) = delete;

    // The server's answers: a point of the move, the end of the action, the
    // end of the move at its last point, the fight id of the action.
    virtual void PushPoint(int, int) {}
    virtual void ServerEnd(int) { m_bIsOver = true; }
    virtual void MoveEnd(int, int, int) { m_bIsOver = true; }
    // Keeps the first id it is given; a second one is logged and ignored.
    virtual void SetFightID(int id);
    // When allowed: marks the cancel and asks the server to end a reporting
    // state; the state runs on until the answer or a Finish ends it.
    virtual void Cancel();
    // A short click in the world closes the states that wait for one.
    virtual void Close() {}
    virtual const char* GetClassName() const { return "CActionState"; }
    virtual ~CActionState() = default;
    // Runs the state's own end work when it had started, and logs the end.
    virtual void End();
    virtual void FrameMove();
    // The model's pose events while this state runs.
    virtual void ActionBegin(int) {}
    virtual void ActionFrame(int, int) {}
    virtual void ActionEnd(int) {}
    // Another state was queued behind this one or replaces it.
    virtual void BeforeNewState() {}
    // True keeps the last pose on screen when the state ends with nothing
    // queued behind it.
    virtual bool IsKeepPose() { return false; }
    // Asked before the state replaces what the character does.
    virtual bool IsAllowStart() { return true; }
    virtual void StartFailed() {}

    // Called by the queue when the state becomes current: runs _Start, or,
    // when that refuses (or the character is dead and the state reports),
    // marks the state over and finished.
    void Start();
    void Finish() { m_bFinished = true; }
    bool IsFinish() const { return m_bFinished; }
    bool GetIsCancel() const { return m_bIsCancel; }
    bool GetIsOver() const { return m_bIsOver; }
    bool GetIsSend() const { return m_bIsSend; }
    // Set before the state is queued.
    void SetIsSend(bool send) { m_bIsSend = send; }
    int32_t GetFightID() const { return m_nFightID; }
    bool GetIsWait() const { return m_bIsWait; }
    void SetIsWait(bool wait) { m_bIsWait = wait; }
    CActionState* GetParent() const { return m_pParent; }
    // Only indents the inner state's log lines.
    void SetParent(CActionState* parent) { m_pParent = parent; }
    CActor* GetActor() const { return m_pActor; }
    CCharacter* GetCha() const;

protected:
    virtual bool _Start() { return true; }
    virtual void _End() {}
    virtual bool IsAllowCancel() { return !m_bIsWait && !m_bIsCancel && !m_bIsOver; }

    // One line of the main character's state log: the text with the class
    // name and the tick, a tab before it for an inner state. Other
    // characters write none.
    void _LogState(const char* text, const char* innerText) const;

    bool m_bIsCancel = false;
    bool m_bIsSend = false;
    bool m_bIsOver = false;
    int32_t m_nFightID = kNoFightID;

private:
    CActor* m_pActor;
    CActionState* m_pParent = nullptr;
    bool m_bIsWait = false;
    bool m_bFinished = false;
    bool m_bStarted = false;
};
