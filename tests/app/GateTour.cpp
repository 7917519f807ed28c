/*
 * Prepares a game folder, a test gate and an input script, runs the program against them in a
 * window, and reads back the requests and screenshots that are left. PrepareRun has to come first,
 * since it makes the gate that later calls read from and writes the script that RunTour plays.
 * Screenshots are files in the working directory, so their names link the script, the gate's waits
 * and the images checked.
 */
#include "GateTour.h"

#include "support/Pictures.h"
#include "support/SampleGateWorld.h"
#include "support/WaitFor.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace gamerun {

bool WaitForShot(const char* file)
{
    return testsupport::WaitFor([file] { return std::filesystem::exists(file); }, kStepLimit);
}

// Stops at the first missing picture, with those before it already in the map. The failure is not
// fatal, so a caller has to heed the false.
bool LoadShots(std::span<const char* const> shots, std::map<std::string, testsupport::BmpImage>& into)
{
    for (const char* file : shots) {
        into[file].Load(file);
        if (!into[file].IsLoaded()) {
            ADD_FAILURE() << file << " was not taken";
            return false;
        }
    }
    return true;
}

int PixelsApart(const testsupport::BmpImage& a, const testsupport::BmpImage& b, int left, int top, int right,
                int bottom)
{
    int apart = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            apart += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return apart;
}

int Pictures(const std::filesystem::path& folder)
{
    int pictures = 0;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            pictures += testsupport::BmpImage(entry.path().string()).IsLoaded() ? 1 : 0;
    return pictures;
}

bool ShowsItemAt(const testsupport::BmpImage& shot, int x, int y)
{
    // The middle of an empty place's frame (texture/ui/slot.tga) and the
    // windows' ground, where a grid shows no row.
    constexpr uint32_t kEmptyPlace = 0x101630;
    constexpr uint32_t kWindowGround = 0x202848;
    constexpr int kInside = 28;
    constexpr int kIconPixels = 20;
    const int left = x + 2;
    const int top = y + 2;
    // Whatever has neither empty colour counts as icon. A rim of 2 pixels leaves 28 x 28 = 784 of
    // the place; with 700 of the frame's colour and 60 of the ground's, 24 remain, over the limit
    // of 20, so an item shows.
    const int icon = kInside * kInside - PixelsOf(shot, kEmptyPlace, left, top, left + kInside, top + kInside) -
                     PixelsOf(shot, kWindowGround, left, top, left + kInside, top + kInside);
    return icon > kIconPixels;
}

int PixelsOf(const testsupport::BmpImage& shot, uint32_t rgb, int left, int top, int right, int bottom)
{
    return (right - left) * (bottom - top) - shot.CountOtherThan(rgb, left, top, right, bottom);
}

bool IsNearColour(uint32_t at, uint32_t rgb, int spread)
{
    // The casts to int come before the subtraction, which would wrap in unsigned where the pixel
    // is the darker one. With a spread of 16, a channel of 0x40 against 0x50 passes and 0x3F
    // fails.
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(at >> shift & 0xFF) - static_cast<int>(rgb >> shift & 0xFF)) > spread)
            return false;
    return true;
}

int PixelsNear(const testsupport::BmpImage& shot, uint32_t rgb, int spread, const Area& area)
{
    int pixels = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            pixels += IsNearColour(shot.At(x, y), rgb, spread) ? 1 : 0;
    return pixels;
}

bool IsWalk(gixgate::GatePacket packet)
{
    constexpr uint16_t kAction = 6;
    constexpr uint8_t kWalk = 1;
    if (packet.Cmd() != kAction)
        return false;
    // Fields are read in order, so two 32-bit ones go by before the byte that tells the action.
    // The packet is a copy, which leaves the caller's unread.
    packet.Long();
    packet.Long();
    return packet.Byte() == kWalk;
}

int GateTourProgram::WalksAfterDieReturn()
{
    constexpr uint16_t kDieReturn = 10;
    const std::vector<gixgate::GatePacket> received = m_gate->Received();
    const auto dieReturn = std::find_if(received.begin(), received.end(),
                                        [](const gixgate::GatePacket& p) { return p.Cmd() == kDieReturn; });
    // Without a die-return the search stops at the end, the range is empty and the count is 0.
    return static_cast<int>(std::count_if(dieReturn, received.end(), IsWalk));
}

void GateTourProgram::PrepareTour(const std::string& steps) { PrepareRun(kLoginRoad + steps); }

void GateTourProgram::PrepareRun(const std::string& script, const gixgate::GateOptions& world)
{
    CopyGameFolder();
    m_gate = std::make_unique<gixgate::Gate>(world);
    ASSERT_TRUE(PrepareSampleWorldRun(m_gate->Port())) << testsupport::ReadFile("gix.out");
    // The temporary stream closes with this statement, so the script is written out before RunTour
    // starts the program.
    std::ofstream("tour.txt") << script;
}

std::vector<gixgate::GatePacket> GateTourProgram::Received(uint16_t cmd)
{
    std::vector<gixgate::GatePacket> packets;
    for (const gixgate::GatePacket& packet : m_gate->Received())
        if (packet.Cmd() == cmd)
            packets.push_back(packet);
    return packets;
}

std::vector<std::string> GateTourProgram::Texts(uint16_t cmd, int leadingLongs)
{
    std::vector<std::string> texts;
    for (gixgate::GatePacket packet : Received(cmd)) {
        for (int i = 0; i < leadingLongs; ++i)
            packet.Long();
        texts.push_back(packet.String());
    }
    return texts;
}

void GateTourProgram::KeepShots(const char* variable, std::span<const char* const> shots)
{
    const char* keep = std::getenv(variable);
    if (!keep)
        return;
    // A shot that was not taken is passed over, so a tour that broke off still keeps its earlier
    // ones.
    for (const char* shot : shots)
        if (std::filesystem::exists(shot))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot,
                                       std::filesystem::copy_options::overwrite_existing);
}

bool WorldPlayTour::PlayPrepared(const char* keepVariable, std::span<const char* const> shots)
{
    m_map = testsupport::SampleGateWorld().map;
    m_play = gixgate::InstallPlay(*m_gate, m_map);
    return RunAndLoadShots(keepVariable, shots, m_shot);
}

bool GateTourProgram::RunAndLoadShots(const char* keepVariable, std::span<const char* const> shots,
                                      std::map<std::string, testsupport::BmpImage>& into)
{
    RunTour();
    KeepShots(keepVariable, shots);
    // A skip or fatal failure in RunTour returns only from RunTour, so it has to be asked for
    // here. The shots are kept first, for a failed run too.
    if (IsSkipped() || HasFatalFailure())
        return false;
    return LoadShots(shots, into);
}

int WorldPlayTour::Apart(const char* a, const char* b, const Area& area)
{
    return PixelsApart(m_shot[a], m_shot[b], area.left, area.top, area.right, area.bottom);
}

void GateTourProgram::RunTour()
{
    const int code = RunInWindow({"startgame", "input:tour.txt"});
    if (code == kNoXvfb)
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_NE(code, kNoDisplay);
    ASSERT_EQ(code, 0) << testsupport::ReadFile("window-run.log");
    // An exit code of 0 alone does not tell that the script got as far as its quit step.
    EXPECT_TRUE(Holds(RunLog("input"), ": quit")) << RunLog("input");
}

// Blocks for up to kStepLimit at each picture, so it has to run on a thread beside the tour that
// takes them.
void GateTourProgram::DriveGuildWindows()
{
    if (!WaitForShot("guild-accepted.bmp"))
        return;
    m_gate->GuildOffersFounding(true);
    if (!WaitForShot("guild-founded.bmp"))
        return;
    m_gate->SendGuildList();
    if (!WaitForShot("guild-list.bmp"))
        return;
    m_gate->SendGuildChallengeBoard();
}

} // namespace gamerun
