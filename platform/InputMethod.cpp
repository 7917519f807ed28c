/*
 * Keeps the current input method in a pointer that is never null, with an empty method as the
 * default. An installed method must stay alive until it is replaced.
 */
#include "platform/InputMethod.h"

namespace platform {

namespace {

InputMethod g_none;
InputMethod* g_pCurrent = &g_none;

} // namespace

InputMethod& GetInputMethod() { return *g_pCurrent; }

void SetInputMethod(InputMethod* method) { g_pCurrent = method ? method : &g_none; }

} // namespace platform
