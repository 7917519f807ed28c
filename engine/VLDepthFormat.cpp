/*
 * Accepts the depth formats 77 and 80 and remembers the last number set, which SetLastDepthFormat
 * stores without checking it.
 */
#include "engine/VLDepthFormat.h"

namespace Vexlor {

namespace {

constexpr int kDepthD24X8 = 77;
constexpr int kDepthD16 = 80;

int g_nLastDepthFormat = 0;

} // namespace

bool IsDepthFormatUsable(int format) { return format == kDepthD24X8 || format == kDepthD16; }

int GetLastDepthFormat() { return g_nLastDepthFormat; }

void SetLastDepthFormat(int format) { g_nLastDepthFormat = format; }

} // namespace Vexlor
