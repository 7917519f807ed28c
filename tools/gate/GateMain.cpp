// gixgate <port> [world script]: serves the game protocol on 127.0.0.1
// until it is interrupted. Port 0 takes a free port; the first line on
// stdout is "port <number>", the second "web <number>", the port of the
// world's web services. It runs in the game folder it serves, whose packet
// scrambler scripts (scripts/lua/apple.luc, pear.luc) and settings
// (scripts/gix.cfg) it shares with the client; without the scripts, or with
// a world script it cannot read, it refuses to start. "gixgate --help"
// prints the usage; a wrong call prints it to stderr and ends with 2.
#include "tools/gate/Gate.h"
#include "tools/gate/GateFight.h"
#include "tools/gate/GateWorld.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <pthread.h>

namespace {

constexpr const char* kUsage = "usage: gixgate <port> [world.lua]\n";

// Digits only: strtoul alone would take a sign or leading blanks.
bool ParsePort(const char* text, uint16_t& port)
{
    const std::string_view digits(text);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const unsigned long value = std::strtoul(text, nullptr, 10);
    if (value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    gixgate::GateOptions options;
    options.scheduleMs = 5000;
    const bool portGiven = argc == 2 || argc == 3;
    if (!portGiven || !ParsePort(argv[1], options.port)) {
        if (portGiven)
            std::fprintf(stderr, "gixgate: '%s' is not a port number\n", argv[1]);
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (argc > 2) {
        std::string error;
        if (!gixgate::LoadGateWorld(argv[2], options, error)) {
            std::fprintf(stderr, "gixgate: world script %s: %s\n", argv[2], error.c_str());
            return 2;
        }
    }
    // Blocked before the gate's threads start, so only sigwait takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        gixgate::Gate gate(options);
        if (!gate.ScramblerLoaded()) {
            std::fprintf(stderr, "gixgate: the packet scrambler's scripts %s/apple.luc and pear.luc do not load; "
                                 "start the gate in the game folder it serves\n",
                         options.scriptFolder.c_str());
            return 2;
        }
        // The player's bag, shop, walks, fights and pick-ups.
        gixgate::InstallPlay(gate, options.map);
        std::string error;
        if (!gate.CheckCommandTable(error)) {
            std::fprintf(stderr, "gixgate: the command table: %s\n", error.c_str());
            return 2;
        }
        std::printf("port %u\nweb %u\n", gate.Port(), gate.WebPort());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stopSignals, &signal);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gixgate: %s\n", e.what());
        return 1;
    }
    return 0;
}
