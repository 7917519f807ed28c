#pragma once
// The world scene's mouse controller: every click action and every walk of
// the main character starts here.
class CCharacter;

class CMouseDownCtrl {
public:
    // Walks the character to the point (centimetres); append queues the walk
    // behind what the character does, hold keeps walking while the button is
    // held, oneStep walks the straight line only.
    bool MoveTo(CCharacter* cha, int x, int y, bool append, bool hold, bool oneStep)
    {
        m_LastMove = Move{cha, x, y, append, hold, oneStep};
        return true;
    }

    // Picks up everything in range of the main character.
    // FIXME: counted only until the controller is built.
    void PickAll() { ++m_nPickAllCount; }
    int m_nPickAllCount = 0;

    // FIXME: walks are not started yet; the last one asked for is only kept.
    struct Move {
        CCharacter* cha = nullptr;
        int x = 0;
        int y = 0;
        bool append = false;
        bool hold = false;
        bool oneStep = false;
    };
    Move m_LastMove;
};
