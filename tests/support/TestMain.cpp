// The entry of every test binary. Tests run headless wherever they are
// started (CTest, test.sh's shuffled runs, a developer's shell): SDL gets its
// dummy video and audio drivers unless the caller chose others.
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
