#include "ui/CSystemMgr.h"

namespace GUI {

bool CSystemMgr::Init()
{
    m_pSystemForm = _FindForm("frmSystem");
    return m_pSystemForm != nullptr;
}

} // namespace GUI
