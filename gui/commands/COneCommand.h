#pragma once
// GUI::COneCommand: the single slot that owns its command (an equipment,
// forge or trade slot).
//
// FIXME: only what the UI scripts reach so far (the type table); the
// command and the drop protocol come with the command slots.
#include "gui/core/CCompent.h"

namespace GUI {

class COneCommand : public CCommandCompent {
public:
    explicit COneCommand(CForm& frmOwn) : CCommandCompent(frmOwn) {}
    CGuiData* Clone() override { return new COneCommand(*this); }
};

} // namespace GUI
