/*
 * Holds one process-wide flag, on until the setter changes it.
 */
#include "world/ShadowOption.h"

namespace {

bool g_bShadowOption = true;

} // namespace

void SetShadowOption(bool on) { g_bShadowOption = on; }

bool GetShadowOption() { return g_bShadowOption; }
