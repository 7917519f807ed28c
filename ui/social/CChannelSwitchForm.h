#pragma once
// The chat's channel filter window. Made on first use, which is the chat
// box's Init, so it joins the managers' list last.
//
// FIXME: the filter window comes with its own issue; until then it keeps
// the base bodies of every manager operation.
#include "ui/CUIInterface.h"

namespace GUI {

class CChannelSwitchForm : public CUIInterface {
public:
    static CChannelSwitchForm* GetInstance()
    {
        static CChannelSwitchForm s_Instance;
        return &s_Instance;
    }

private:
    CChannelSwitchForm() = default;
};

} // namespace GUI
