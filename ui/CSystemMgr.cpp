#include "ui/CSystemMgr.h"

namespace GUI {

bool CSystemMgr::Init()
{
    m_pSystemForm = _FindForm("frmSystem");
    _InitAskForms();
    return m_pSystemForm != nullptr;
}

} // namespace GUI
