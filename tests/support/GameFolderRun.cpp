/*
 * Prepares a game folder, runs the program in it as a child process and collects what it logged.
 * The paths are relative and some functions delete files, so the current folder must be the test's
 * own. PrepareSampleWorldRun needs the folder that CopyGameFolder made.
 */
#include "support/GameFolderRun.h"

#include "support/ChildProcess.h"
#include "support/SampleGateWorld.h"
#include "support/ScopedWorkDir.h"
#include "support/SourceTree.h"
#include "support/Xvfb.h"
#include "tools/gate/Gate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace gamerun {

void RemoveRunLogs()
{
    // The folders are collected first and removed afterwards, so the directory is not changed
    // while it is being walked.
    std::vector<fs::path> logs;
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        if (entry.is_directory() && entry.path().filename().string().rfind("log", 0) == 0)
            logs.push_back(entry.path());
    for (const fs::path& log : logs)
        fs::remove_all(log);
}

void CopyGameFolder()
{
    testsupport::CopyCheckoutGameFolder();
    for (const fs::directory_entry& entry : fs::directory_iterator("scripts/table"))
        if (entry.path().extension() == ".bin")
            fs::remove(entry.path());
}

bool PrepareSampleWorldRun(uint16_t gatePort)
{
    // A failed conversion returns before the logs are removed, so they can still be read.
    if (RunToTheEnd({"startgame", "table_bin"}) != 0)
        return false;
    RemoveRunLogs();
    // The leading newline keeps the setting on a line of its own even if the file does not end
    // with one.
    std::ofstream("scripts/gix.cfg", std::ios::app) << "\ngate_port = " << gatePort << "\n";
    return true;
}

SampleGate::SampleGate()
{
    const gixgate::GateOptions& options = testsupport::SampleGateWorld();
    gate = std::make_unique<gixgate::Gate>(options);
    // The gate must exist before the play is installed on it. It is also declared first in the
    // struct, so it is destroyed after `play`.
    play = gixgate::InstallPlay(*gate, options.map);
}

int RunToTheEnd(const std::vector<std::string>& args)
{
    // Gives -1 both when the program could not be started and when the deadline passed. The output
    // of successive runs adds up in "gix.out".
    return testsupport::WaitChild(testsupport::StartChild(GIX_PROGRAM, args, kHeadless, "gix.out"), kStartDeadline);
}

int RunInWindow(const std::vector<std::string>& args)
{
    const std::string xvfb = testsupport::FindProgram("Xvfb");
    if (xvfb.empty())
        return kNoXvfb;
    const testsupport::Xvfb server(xvfb, "800x600x24");
    if (server.Display().empty())
        return kNoDisplay;
    // Only the sound driver is a dummy here; the video driver is left alone so that a window
    // opens.
    return server.Run(GIX_PROGRAM, args, {"SDL_AUDIODRIVER=dummy"});
}

std::string RunLog(const std::string& channel)
{
    std::string text;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        const std::string path = entry.path().string() + "/" + channel + ".log";
        // A log folder without this channel is skipped. Directory order is unspecified, so the
        // texts of several folders come in no fixed order.
        if (entry.is_directory() && entry.path().filename().string().rfind("log", 0) == 0 && fs::exists(path))
            text += testsupport::ReadFile(path);
    }
    return text;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace gamerun
