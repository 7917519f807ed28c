#pragma once
// What a character is doing: its running action and the actions queued
// behind it, and whether the character is dead. The character drives it once
// a frame and hands it the model's pose events.
class CCharacter;

class CActor {
public:
    explicit CActor(CCharacter* cha) : m_pCha(cha) {}
    CActor(const CActor&) = delete;
    CActor& operator=(const CActor&) = delete;

    CCharacter* GetCha() const { return m_pCha; }
    bool IsLive() const { return !m_bDie; }
    bool GetIsDie() const { return m_bDie; }
    void SetIsDie(bool die) { m_bDie = die; }

    // The running action's step and its share of the model's pose events:
    // a pose began, reached a key frame, ended.
    void FrameMove();
    void ActionBegin(int pose);
    void ActionFrame(int pose, int key);
    void ActionEnd(int pose);

private:
    CCharacter* m_pCha;
    bool m_bDie = false;
};
