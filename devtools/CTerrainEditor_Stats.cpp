// The developer's performance display of editor mode: frame statistics on
// the screen (refreshed at most twice a second) and in fps.log (every
// frame, unflushed), and a census of the scene's characters by type.
#include "devtools/CTerrainEditor.h"

#include "app/CGameApp.h"
#include "base/FramePacer.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "world/CCharacter.h"

#include <array>
#include <cstdio>

namespace {

enum {
    kTextMotto = 205,
    kTextCensusTotal = 206,
};

constexpr uint32_t kRefreshMs = 500;
constexpr int kCensusX = 600;
constexpr int kCensusTop = 300;
constexpr int kCensusStep = 20;

// The cast makes every frame statistic an int, as the %d conversions in both output lines require.
int Stat(const CGameApp& app, int index) { return static_cast<int>(app.GetFrameStat(index)); }

} // namespace

// Does nothing unless the statistics switch is on and a scene exists. The values are read once, so
// when the screen is refreshed it shows the same frame as the log line.
void CTerrainEditor::UpdateStatistics(uint32_t tick)
{
    if (!g_pGameApp || !g_pGameApp->IsShowStatistics() || !GetScene())
        return;
    const CGameApp& app = *g_pGameApp;
    Vexlor::VLRender& render = Vexlor::g_Render;
    render.EnableClearTarget(1);
    // The engine keeps no values of its own in its map object nor in a
    // global counter for the statistics to show, so ST, SS and M read 0.
    constexpr int kMapValue1 = 0;
    constexpr int kMapValue2 = 0;
    constexpr int kEngineTemp = 0;
    const int fps = render.GetFPS();
    const int target = GetFramePacer().GetFPS();
    const int renderTime = static_cast<int>(app.GetRenderUseTime());
    const int frameMoveTime = static_cast<int>(app.GetFrameMoveUseTime());
    using Stat_ = CGameApp::FrameStat;
    // The unsigned difference stays right when the tick counter wraps: a last refresh at
    // 0xffffff00 and a tick of 0x100 give 512, which is over the limit.
    if (tick - m_dwLastRefresh > kRefreshMs) {
        char line[256];
        // The labels differ from those in the log. T and E are the two fixed zeros here, and M is
        // the debug statistic that the log calls MM. Values must stay in label order, as nothing
        // else ties them together.
        std::snprintf(line, sizeof(line), "FPS:%2d-%2d A:%2d F:%2d S:%2d O:%2d C:%2d U:%2d T:%2d E:%2d M:%2d CH:%2d",
                      fps, target, renderTime, frameMoveTime, Stat(app, Stat_::kStatScene),
                      Stat(app, Stat_::kStatSceneObj), Stat(app, Stat_::kStatCha), Stat(app, Stat_::kStatGui),
                      kMapValue1, kMapValue2, Stat(app, Stat_::kStatDebug), Stat(app, Stat_::kStatChaCount));
        // The finished text goes through "%s" so that it is never read as a format itself.
        render.Print(1, 10, 5, "%s", line);
        Vexlor::VLInterfaceMgr& buffers = *render.GetInterfaceMgr();
        const VLBufferStats vb = buffers.GetVertexBufferStats();
        const VLBufferStats ib = buffers.GetIndexBufferStats();
        render.Print(1, 200, 200, "VB total:%d, used:%d, free:%d, locked:%d\nIB total:%d, used:%d, free:%d, locked:%d",
                     vb.total, vb.used, vb.free, vb.locked, ib.total, ib.used, ib.free, ib.locked);
        // Set only after a refresh; setting it on each call would keep the difference small and
        // the screen line would stop changing.
        m_dwLastRefresh = tick;
    }
    // Without an open log only the screen display works.
    if (!m_pStatLog)
        return;
    std::fprintf(m_pStatLog.get(),
                 "FPS:%3d-%3d, R:%3d F:%3d, S:%3d, SO:%3d, SC:%3d, SE:%3d, MM:%3d, SX:%3d, ST:%3d, SS:%3d, SU:%3d "
                 "L:%3d, P:%3d, M:%3d\n",
                 fps, target, renderTime, frameMoveTime, Stat(app, Stat_::kStatScene), Stat(app, Stat_::kStatSceneObj),
                 Stat(app, Stat_::kStatCha), Stat(app, Stat_::kStatEffect), Stat(app, Stat_::kStatDebug),
                 Stat(app, Stat_::kStatTransparent), kMapValue1, kMapValue2, Stat(app, Stat_::kStatGui),
                 Stat(app, Stat_::kStatLoading), Stat(app, Stat_::kStatPath), kEngineTemp);
}

// Counts the valid characters by type and prints one row for each type present, then the total.
// Three of type 5 and two of type 9 give rows at y = 300 and 320 and a total of 5 at y = 340.
void CTerrainEditor::UpdateCensus()
{
    CGameScene* scene = GetScene();
    if (!scene)
        return;
    // The braces zero the counters; a local array would otherwise start with arbitrary values.
    std::array<uint16_t, kCensusTypes> counts{};
    for (int i = 0; i < scene->GetChaCnt(); ++i) {
        CCharacter* cha = scene->GetCha(i);
        if (!cha || !cha->IsValid())
            continue;
        const int type = cha->GetTypeID();
        // The type indexes the array, so values outside it are left out of the census and its
        // total. Such a character still gets its motto below.
        if (type >= 0 && type < kCensusTypes)
            ++counts[static_cast<size_t>(type)];
        // Replaces the motto of each valid character with its spawn value, on every call.
        cha->SetMottoName(FormatMessageText(Text(kTextMotto), static_cast<int>(cha->GetSpawnValue())).c_str());
    }
    Vexlor::VLRender& render = Vexlor::g_Render;
    int y = kCensusTop;
    int total = 0;
    for (int type = 0; type < kCensusTypes; ++type) {
        const int count = counts[static_cast<size_t>(type)];
        if (count <= 0)
            continue;
        // A type without a record is still listed, with an empty name.
        const CChaRecord* record = GetChaRecordInfo(type);
        render.Print(0, kCensusX, y, "[%d] %s %d", type, record ? record->szName : "", count);
        y += kCensusStep;
        total += count;
    }
    render.Print(0, kCensusX, y, "%s", FormatMessageText(Text(kTextCensusTotal), total).c_str());
}
