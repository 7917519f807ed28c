// Chat lines through the chat box's receivers, with one headless frame of
// the chat box's form drawn after each, against appending the same lines to
// a plain vector of strings and drawing its last 200 rows each frame.
// Goal: at most 3x the plain loop per line, and flat: the run of 10,000
// lines costs no more per line than the run of 1,000.
#include "app/CGameApp.h"
#include "app/WinWindow.h"
#include "base/GameConfig.h"
#include "base/StringSet.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "ui/social/CCozeForm.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWorldTemplate = 1;
constexpr int kRowsDrawn = 200;
constexpr int kRowHeight = 16;
constexpr uint32_t kTextColour = 0xFFFFFFFF;

// A mix of the channels a busy harbour hears, some of them long enough to
// take two rows.
std::string LineText(int i)
{
    std::string text = "cargo " + std::to_string(i) + " for the harbour";
    if (i % 3 == 0)
        text += " and a long tale of the sea that needs a second row";
    return text;
}

GUI::CForm* g_pChatForm = nullptr;

void ChatBox(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    GUI::CCozeForm& coze = *GUI::CCozeForm::GetInstance();
    for (auto _ : state) {
        coze.Reset();
        for (int i = 0; i < lines; ++i) {
            const std::string text = LineText(i);
            switch (i % 4) {
            case 0: coze.OnWorldSay("Bob", text.c_str()); break;
            case 1: coze.OnGuildSay("Ann", text.c_str()); break;
            case 2: coze.OnTradeSay("Cid", text.c_str()); break;
            default: coze.AddSysInfo(text.c_str()); break;
            }
            g_pChatForm->Render();
        }
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

void PlainVector(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<std::string> rows;
        for (int i = 0; i < lines; ++i) {
            rows.push_back("[W]Bob:" + LineText(i));
            const size_t first = rows.size() > kRowsDrawn ? rows.size() - kRowsDrawn : 0;
            for (size_t r = first; r < rows.size(); ++r)
                GUI::CGuiFont::I().Render(rows[r].c_str(), 4, static_cast<int>(r - first) * kRowHeight, kTextColour);
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

BENCHMARK(ChatBox)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainVector)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

// The program started headless in a copy of the sample folder; the chat box
// is bound to the world template's frmMain800.
int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path work = fs::temp_directory_path() / ("gix_chat_bench_" + std::to_string(getpid()));
    fs::create_directories(work);
    fs::copy(fs::path(GIX_SOURCE_DIR) / "gamedata", work, fs::copy_options::recursive);
    fs::current_path(work);
    g_Config.SetDefaults();
    g_Config.m_nCreateScene = 0;
    int code = 1;
    {
        (void)g_StringSet.LoadTxt("scripts/table/StringSet.txt");
        (void)RegisterWndClass("Gix");
        auto app = std::make_unique<CGameApp>();
        g_pGameApp = app.get();
        if (app->Init(nullptr, "Gix", 1024, 768, 32, 0) &&
            (g_pChatForm = GUI::CFormMgr::I().FindInTemplete("frmMain800", kWorldTemplate)) != nullptr) {
            g_pChatForm->Show();
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            code = 0;
        } else {
            std::fprintf(stderr, "the sample GUI did not start\n");
        }
        app->End();
        g_pGameApp = nullptr;
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(work);
    return code;
}
