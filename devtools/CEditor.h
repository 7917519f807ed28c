#pragma once
// The map editor panel of editor mode (Tab shows and hides it).
//
// FIXME: the manager's windows come with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CEditor : public CUIInterface {
};

} // namespace GUI

extern GUI::CEditor g_stEditor;
