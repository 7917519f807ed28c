// The entry of the test binaries below the game layer.
#include "support/TestRun.h"

int main(int argc, char** argv) { return testsupport::RunTestBinary(argc, argv); }
