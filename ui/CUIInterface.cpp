#include "ui/CUIInterface.h"

#include <cstddef>

namespace GUI {

CUIInterface::CUIInterface()
{
    _Managers().push_back(this);
}

std::vector<CUIInterface*>& CUIInterface::_Managers()
{
    // Built on first use, so managers that are themselves statics can join.
    static std::vector<CUIInterface*> managers;
    return managers;
}

void CUIInterface::LoadingCallAll()
{
    std::vector<CUIInterface*>& managers = _Managers();
    for (std::size_t i = 0; i < managers.size(); ++i)
        managers[i]->LoadingCall();
}

void CUIInterface::SwitchMapAll()
{
    // By position: a manager may construct another while the walk runs.
    std::vector<CUIInterface*>& managers = _Managers();
    for (std::size_t i = 0; i < managers.size(); ++i)
        managers[i]->SwitchMap();
}

} // namespace GUI
