// The display above 200 heads (name with motto, guild line, life bar), drawn
// headless through CHeadSay::Render with the draw recorder on, against the
// same texts drawn with CGuiFont::RenderShadow and the same bars at fixed
// points. Goal: the head displays within 2x of the fixed drawing. Each
// benchmark first checks, on one recorded frame, that it draws everything.
#include "../engine/BenchSupport.h"

#include "base/LG.h"
#include "engine/VLGameApp.h"
#include "engine/VLRender.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "gui/draw/TexturesAndColors.h"
#include "platform/Window.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "tables/VLTexSet.h"
#include "ui/CHeadSay.h"
#include "world/CCharacter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Vexlor::g_Render;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kCharacters = 200;
constexpr uint32_t kBlack = 0xff000000;
// Texts per head: name, "(", motto, ")", guild, "(", guild motto, ")".
constexpr size_t kTextsPerHead = 8;

class BenchApp : public Vexlor::VLGameApp {};

// The two vectors run in step: places[i] is where the display of characters[i] is drawn.
struct Heads {
    std::vector<std::unique_ptr<CCharacter>> characters;
    std::vector<D3DXVECTOR3> places;
};
// Benchmark functions receive only their state, so the heads reach them through this pointer. It
// owns nothing; main sets it just for the run.
Heads* g_heads = nullptr;

void MakeHeads(Heads& heads)
{
    for (int i = 0; i < kCharacters; ++i) {
        auto cha = std::make_unique<CCharacter>();
        cha->SetName(("Sailor" + std::to_string(i)).c_str());
        cha->SetMottoName("brave");
        cha->SetGuildName("Tide");
        cha->SetGuildMotto("Onward");
        cha->GetHeadSay()->SetIsShowName(true);
        cha->GetHeadSay()->SetIsShowLife(true);
        // Life runs from 0 to 49 of 50, so the bars differ in length: character 73 has 23.
        cha->GetHeadSay()->SetLifeNum(i % 50, 50);
        // Twenty heads to a row, ten rows, one unit apart: character 73 stands at (13, 3, 0). The
        // division must stay in whole numbers, before the cast, to give the row.
        heads.places.emplace_back(static_cast<float>(i % 20), static_cast<float>(i / 20), 0.0f);
        heads.characters.push_back(std::move(cha));
    }
}

size_t CountTexts()
{
    size_t count = 0;
    for (const Vexlor::VLDrawCall& call : g_Render.GetRecorder().GetCalls())
        count += call.kind == Vexlor::VLDrawKind::Text;
    return count;
}

// Runs the frame once recorded and checks it drew every text (each
// shadowed, so twice), then times it unrecorded.
template <class Draw>
void TimeFrames(benchmark::State& state, Draw draw)
{
    // The checked frame comes before the timed loop, so neither recording nor counting enters the
    // figures.
    g_Render.GetRecorder().Enable(true);
    g_Render.BeginFrame();
    draw();
    const size_t texts = CountTexts();
    g_Render.GetRecorder().Enable(false);
    // The least number accepted is 200 * 8 = 1600 text calls.
    if (texts < kCharacters * kTextsPerHead) {
        state.SkipWithError(("only " + std::to_string(texts) + " texts drawn").c_str());
        return;
    }
    // Present belongs to the timed frame in both benchmarks, so its cost is on both sides of the
    // comparison.
    for (auto _ : state) {
        g_Render.BeginFrame();
        draw();
        g_Render.Present();
    }
}

void BM_HeadSayFrame(benchmark::State& state)
{
    TimeFrames(state, [] {
        // Scaling is off just while the heads are drawn. The fixed drawing does the same, so both
        // work under one setting.
        GUI::CGuiRender::I().SetScreenScale(false);
        for (size_t i = 0; i < g_heads->characters.size(); ++i)
            g_heads->characters[i]->GetHeadSay()->Render(g_heads->places[i]);
        GUI::CGuiRender::I().SetScreenScale(true);
    });
}
BENCHMARK(BM_HeadSayFrame)->Unit(benchmark::kMillisecond);

void BM_FixedPointsFrame(benchmark::State& state)
{
    GUI::CGuiFont& font = GUI::CGuiFont::I();
    GUI::CGuiPic* life = GUI::CHeadSay::GetLifeImage();
    TimeFrames(state, [&] {
        GUI::CGuiRender::I().SetScreenScale(false);
        for (int i = 0; i < kCharacters; ++i) {
            // The points keep the 20 by 10 grid within the 800 x 600 screen: x runs from 40 to
            // 724, y from 60 to 510. Head 73 lands at (508, 210).
            const int x = 40 + (i % 20) * 36;
            const int y = 60 + (i / 20) * 50;
            const CCharacter& cha = *g_heads->characters[static_cast<size_t>(i)];
            int left = x;
            for (const char* piece : {cha.GetName(), "(", cha.GetMottoName(), ")"}) {
                font.RenderShadow(0, piece, left, y, 0xffffffff, kBlack);
                // A fixed step takes the place of measuring each text, so this side pays for
                // drawing alone.
                left += 10;
            }
            left = x;
            for (const char* piece : {cha.GetGuildName(), "(", cha.GetGuildMotto(), ")"}) {
                font.RenderShadow(0, piece, left, y + 14, cha.GetGuildColor(), kBlack);
                left += 10;
            }
            life->RenderAllColor(x, y + 40, 0xa0ffffff);
        }
        GUI::CGuiRender::I().SetScreenScale(true);
    });
}
BENCHMARK(BM_FixedPointsFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The last argument, 0, keeps a video driver that the caller has already set.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The process ID keeps runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("gix_ui_bench." + std::to_string(getpid()));
    fs::create_directories(folder / "texture/ui");
    // The picture is written and later loaded by a relative path, so the working folder has to
    // change first.
    fs::current_path(folder);
    testsupport::WriteFile("texture/ui/life.tga", testsupport::MakeTga(64, 4, 0xffe02020u));
    LG_Enable(false);
    if (!platform::RegisterClass(platform::WindowClass{"GixUiBench", &enginebench::BenchProc, 0}))
        return 1;
    // Stays 1 unless the app starts and the benchmarks have run.
    int code = 1;
    {
        // The inner block makes the app and the textures go before the folder with their files is
        // removed.
        BenchApp app;
        VLTexSet textures;
        SetTextureIdProvider(&VLTexSet::GetTextureIDOf);
        if (app.Init(nullptr, "GixUiBench", kWidth, kHeight, 32, 0)) {
            GUI::CGuiRender::I().Init();
            GUI::CGuiFont::I().AddFont("", 0, 12, 12);
            GUI::CGuiRender::I().SetScreen(kWidth, kHeight, false);
            GUI::CGuiPic* life = GUI::CHeadSay::GetLifeImage();
            // The 64 x 4 picture holds two 32 x 4 parts side by side: part 0 starts at x 0, part 1
            // at x 32.
            life->LoadImage("texture/ui/life.tga", 32, 4, 0, 0, 0);
            life->LoadImage("texture/ui/life.tga", 32, 4, 1, 32, 0);
            g_Render.SetCurrentView(1, 0);
            // The view is aimed at (10, 5, 0), about the middle of the grid, whose places span 0
            // to 19 by 0 to 9.
            g_Render.LookAt(D3DXVECTOR3(10.0f, -6.0f, 16.0f), D3DXVECTOR3(10.0f, 5.0f, 0.0f), 1);
            Heads heads;
            MakeHeads(heads);
            g_heads = &heads;
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            // Cleared while heads still exists, so the pointer never outlasts what it points to.
            g_heads = nullptr;
            code = 0;
        }
        // This clean-up also runs when Init failed. After a run, the characters are already gone
        // by now, as heads ended with the branch above.
        GUI::CHeadSay::Clear();
        GUI::CGuiFont::I().Clear();
        app.End();
        // The provider is a function of VLTexSet, so it is taken out before textures goes at the
        // end of the block.
        SetTextureIdProvider(nullptr);
    }
    // Step out of the folder before deleting it, or the process would be left in a working folder
    // that no longer exists.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    return code;
}
