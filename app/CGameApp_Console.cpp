#include "app/CGameApp.h"

#include "app/LuaPrintPipe.h"
#include "base/LG.h"
#include "base/SoundManager.h"
#include "net/NetIF.h"

#include <cstdlib>

// FIXME: the data check comes with the automatic model test; until then a
// run is only counted.
void CGameApp::AutoTest() { ++m_nAutoTestRuns; }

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
