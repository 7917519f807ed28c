#include "app/CGameApp.h"

#include "app/printpipe/LuaPrintPipe.h"
#include "base/LG.h"
#include "base/SoundManager.h"
#include "net/NetIF.h"

#include <cstdlib>

void CGameApp::QuitAtOnce(int code)
{
    StopLuaPrintPipe();
    // The GUI's parts and the scene's tables are static objects ended in no
    // fixed order: the GUI and the scene end here, while all still exist,
    // the GUI first, as at the normal end.
    ReleaseGui();
    m_pNetIF.reset();
    mus_mgr_exit();
    _ReleaseScene();
    LG_CloseAll();
    std::exit(code);
}
