#pragma once
// For the game-layer tests: the newest shown box of a kind (the template
// form's name, "frmError" for the message box, "frmSelect" for the yes/no
// box), its text and its callback, read from the form manager's shown
// forms. Header only, so the support library itself keeps to no part of
// the program.
#include "gui/controls/CEdit.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTextButton.h"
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

// The top modal box, its text (the label "labInfo", else "labError"), and
// a press of one of its buttons, with a number typed first when given;
// false when there is no such box or button.
inline GUI::CForm* TopModalBox()
{
    const auto& modals = GUI::CFormMgr::I().GetModals();
    return modals.empty() ? nullptr : modals.back();
}
inline std::string TopModalBoxText()
{
    GUI::CForm* box = TopModalBox();
    auto* label = box ? dynamic_cast<GUI::CLabel*>(box->Find("labInfo")) : nullptr;
    if (box && !label)
        label = dynamic_cast<GUI::CLabel*>(box->Find("labError"));
    return label ? label->GetCaption() : "";
}
inline bool PressTopModalBox(const char* button, const char* number = nullptr)
{
    GUI::CForm* box = TopModalBox();
    auto* control = box ? dynamic_cast<GUI::CTextButton*>(box->Find(button)) : nullptr;
    if (!control)
        return false;
    if (auto* edit = number ? dynamic_cast<GUI::CEdit*>(box->Find("edtNumber")) : nullptr)
        edit->SetCaption(number);
    control->DoClick();
    return true;
}

} // namespace testsupport
