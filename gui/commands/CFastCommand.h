#pragma once
// GUI::CFastCommand: the quick slot, a shortcut to a command that lives in
// another control.
//
// FIXME: only what the UI scripts reach so far (the type table); the link
// and the drop protocol come with the command slots.
#include "gui/core/CCompent.h"

namespace GUI {

class CFastCommand : public CCommandCompent {
public:
    explicit CFastCommand(CForm& frmOwn) : CCommandCompent(frmOwn) {}
    CGuiData* Clone() override { return new CFastCommand(*this); }
};

} // namespace GUI
