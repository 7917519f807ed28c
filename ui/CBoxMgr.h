#pragma once
// The message, yes/no, number, amount and password boxes of the game.
namespace GUI {

class CBoxMgr {
public:
    // Dismisses every open box, modal ones included.
    void CloseAllBox() {}
};

} // namespace GUI

extern GUI::CBoxMgr g_stBoxMgr;
