/*
 * Both ends of the scope close the channels before they change the log folder, and share one
 * helper for the default switches.
 */
#include "support/ScopedLogDir.h"

#include "support/ScopedWorkDir.h"

#include "base/LG.h"

namespace testsupport {

namespace {

void UseDefaultSwitches()
{
    LG_Enable(true);
    LG_SetEraseMode(false);
}

} // namespace

ScopedLogDir::ScopedLogDir() : m_previous(LG_GetDir())
{
    LG_CloseAll();
    LG_SetDir("log");
    UseDefaultSwitches();
    LG_EnableMsgBox(false);
}

ScopedLogDir::~ScopedLogDir()
{
    LG_CloseAll();
    LG_SetDir(m_previous.c_str());
    UseDefaultSwitches();
    LG_EnableMsgBox(true);
}

// A channel whose file cannot be read gives an empty text.
std::string ReadLog(const std::string& channel) { return ReadFile(LG_GetChannelPath(channel.c_str())); }

} // namespace testsupport
