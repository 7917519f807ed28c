#pragma once
// The message, yes/no, number, amount and password boxes of the game, each
// a copy of its template form.
#include "gui/core/CForm.h"
#include "ui/CUIInterface.h"

#include <string>

namespace GUI {

// What the last message box was asked to show.
struct MsgBoxRequest {
    FormEntrustMouseEvent evt = nullptr;
    std::string text;
    bool modal = false;
};

class CBoxMgr : public CUIInterface {
public:
    // Dismisses every open box, modal ones included.
    void CloseAllBox() {}

    // The message box: shows the text (modal or not); the callback hears the
    // box's buttons and may be null.
    static void ShowMsgBox(FormEntrustMouseEvent evt, const char* text, bool modal)
    {
        s_LastMsgBox = {evt, text ? text : "", modal};
    }

    // The yes/no box: the callback hears the answer (2 for yes) as its
    // message type.
    static void ShowSelectBox(FormEntrustMouseEvent evt, const char* text, bool modal)
    {
        s_LastSelectBox = {evt, text ? text : "", modal};
    }

    // FIXME: the boxes draw nothing yet; until the dialog boxes exist the
    // last message box and the last yes/no box are only kept here.
    static inline MsgBoxRequest s_LastMsgBox;
    static inline MsgBoxRequest s_LastSelectBox;
};

} // namespace GUI

extern GUI::CBoxMgr g_stBoxMgr;
