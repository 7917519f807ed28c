#pragma once
// The main HUD of the world.
#include <string>

namespace GUI {

class CStartMgr {
public:
    // Shows the text in one of the HUD's two area labels.
    static void SetAreaTitle(const char* text) { s_strAreaTitle = text ? text : ""; }

    // FIXME: the HUD has no forms yet; the area text is only kept here.
    static inline std::string s_strAreaTitle;
};

} // namespace GUI
