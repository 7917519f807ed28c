#include "app/CGameApp.h"

#include "app/LuaPrintPipe.h"
#include "base/LG.h"
#include "base/SoundManager.h"
#include "net/NetIF.h"

#include <cstdlib>

void CGameApp::QuitAtOnce(int code)
{
    StopLuaPrintPipe();
    m_pNetIF.reset();
    mus_mgr_exit();
    // The scene's nodes unregister from tables that are static objects
    // themselves: it goes first, while they still exist.
    _ReleaseScene();
    LG_CloseAll();
    std::exit(code);
}
