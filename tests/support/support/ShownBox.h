#pragma once
// For the game-layer tests: the newest shown box of a kind (the template
// form's name, "frmError" for the message box, "frmSelect" for the yes/no
// box), its text and its callback, read from the form manager's shown
// forms. Header only, so the support library itself keeps to no part of
// the program.
#include "gui/controls/CLabel.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"

#include <string>

namespace testsupport {

struct ShownBox {
    GUI::CForm* form = nullptr;
    std::string text;
    GUI::FormEntrustMouseEvent evt = nullptr;
    bool modal = false;
};

// The template and its copies ("frmError", "frmError Copy12") count; the
// text is the caption of the label of that name.
// Modal boxes are searched first, newest first, then the shown forms.
inline ShownBox FindShownBox(const std::string& templete, const char* label)
{
    const GUI::CFormMgr& gui = GUI::CFormMgr::I();
    for (const auto* list : {&gui.GetModals(), &gui.GetShowForms()}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            GUI::CForm* form = *it;
            const std::string& name = form->GetName();
            if (name != templete && name.rfind(templete + " Copy", 0) != 0)
                continue;
            auto* caption = dynamic_cast<GUI::CLabel*>(form->Find(label));
            return {form, caption ? caption->GetCaption() : "", form->evtEntrustMouseEvent, form->GetIsModal()};
        }
    }
    return {};
}

inline ShownBox ShownMsgBox() { return FindShownBox("frmError", "labError"); }
inline ShownBox ShownSelectBox() { return FindShownBox("frmSelect", "labInfo"); }

// Closes every shown box of the kind, so the next one read is a new one.
inline void CloseMsgBoxes()
{
    while (GUI::CForm* form = ShownMsgBox().form)
        form->Dismiss();
}
inline void CloseSelectBoxes()
{
    while (GUI::CForm* form = ShownSelectBox().form)
        form->Dismiss();
}

} // namespace testsupport
