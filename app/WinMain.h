#pragma once
// The entry function: turns the process into the game client or one of the
// developer tools, by the words of its command line. Returns the exit code:
// 0 after every orderly end, also of the tools and of start-up failures; -1
// after an exception.
#include <string>

struct WinMainOptions {
    // The name of the shared running-copy counter (tests use their own).
    std::string counterName = "GixClinetNO";
};

int WinMain(int argc, char** argv, const WinMainOptions& options = {});
