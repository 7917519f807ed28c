#pragma once
// What every test binary's entry does: tests run headless wherever they are
// started (CTest, test.sh's shuffled runs, a developer's shell): SDL gets its
// dummy video and audio drivers unless the caller chose others. Each process
// works in a fresh folder of its own, so tests of one binary that CTest runs
// side by side never write over each other's files.

namespace testsupport {

// Runs the binary's tests in that setting; the exit code for main.
int RunTestBinary(int argc, char** argv);

} // namespace testsupport
