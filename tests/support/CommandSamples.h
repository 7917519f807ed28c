#pragma once
// What the command, goods grid and command slot tests share: a command whose
// answers the test sets and which notes what happens to it, and a current
// scene with a main character (a command is used only with one).
#include "gui/controls/CCommandObj.h"
#include "net/ActionParams.h"

#include <string>
#include <vector>

class CCharacter;

namespace GUI {
class CGoodsGrid;
} // namespace GUI

namespace cmdtest {

// A character action as the request sender was asked for it.
struct SentAction {
    CCharacter* cha = nullptr;
    int kind = 0;
    // The blocks of kinds 11 and 20.
    stNetUseItem use{};
    stNetStopSkillState stop{};
};

// From now on the current network interface records the character actions
// it is asked for instead of sending them; the record comes back emptied.
std::vector<SentAction>& RecordActions();

// Draws, errors and deletions of every TestCommand, in order.
std::vector<std::string>& Notes();

class TestCommand : public GUI::CCommandObj {
public:
    explicit TestCommand(std::string name) : m_name(std::move(name)) {}
    ~TestCommand() override { Notes().push_back("deleted " + m_name); }

    void Render(int x, int y) override;
    void SaleRender(int x, int y, int w, int h) override;
    bool IsDragFast() override { return dragFast; }
    const char* GetName() override { return m_name.c_str(); }
    bool IsAllowUse() override { return allowUse; }
    bool IsAtOnce() override { return atOnce; }
    bool ReadyUse() override { return readyUse; }
    void Error() override { Notes().push_back("error " + m_name); }
    // The name as the title line.
    void AddHint(int x, int y) override;

    bool allowUse = true;
    bool atOnce = true;
    bool readyUse = false;
    bool dragFast = true;

private:
    std::string m_name;
};

// A tick of the application's clock for a test that uses items: every call
// lies hours after the one before, so the one use a second that an earlier
// test's items took has long passed, as for a player coming back later.
uint32_t LaterItemTick();

// Enters, through the application's scene switch, a scene with one character,
// the character the main one unless asked not to. The scene draws what the
// test's frames hand it and stays until the next switch or the application's
// end takes its place, as a scene the player left does.
class MainChaScene {
public:
    explicit MainChaScene(bool withMainCha = true);
    MainChaScene(const MainChaScene&) = delete;
    MainChaScene& operator=(const MainChaScene&) = delete;
};

// The bag grid and the own characters as a test found them, put back when
// it ends: the managers themselves stay in the walkers' list for the whole
// process, so only their state is restored (learned skills and ship rooms
// emptied).
class SavedItemManagers {
public:
    SavedItemManagers();
    ~SavedItemManagers();
    SavedItemManagers(const SavedItemManagers&) = delete;
    SavedItemManagers& operator=(const SavedItemManagers&) = delete;

private:
    GUI::CGoodsGrid* m_pBag;
    CCharacter* m_pHuman;
};

} // namespace cmdtest
