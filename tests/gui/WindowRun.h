#pragma once
// Runs a window probe in a real window: a private X server, a copy of the
// sample working folder (gone again afterwards), and the probe started there
// with the path its screenshot goes to. The screenshot is kept in the test
// binary's build folder, which outlives the test's working folder, for a
// developer to look at.
#include "support/Pictures.h"

namespace guitest {

// Skips the test without Xvfb; fails it when the server or the probe fails
// (see the probe's exit codes) or the screenshot `name` cannot be read.
// Otherwise `image` holds the screenshot. Call it under
// ASSERT_NO_FATAL_FAILURE and return when the test IsSkipped.
void RunInWindow(const char* probe, const char* name, testsupport::BmpImage& image);

} // namespace guitest
