#pragma once
// GUI::CMenu: the pop-up menus. So far only the closing of every open menu
// that a press outside them asks for: it is counted.
namespace GUI {

class CMenu {
public:
    static void CloseAll();
    static int GetCloseAllCount();
};

} // namespace GUI
