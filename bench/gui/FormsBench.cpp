// One GUI frame of 40 shown forms holding 1,500 controls (each an icon and
// a short text): the form manager's FrameMove with a mouse move plus its
// Render, against drawing the same frame pictures, icons and texts directly
// through CGuiRender and CGuiFont. Goal: the forms' frame within 1.5x of the
// direct one. Each benchmark first checks, on a recorded frame, that it drew
// every picture and text.
#include "FormsBench.h"

#include "engine/VLRender.h"
#include "gui/core/CCompent.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiPic.h"
#include "gui/draw/CGuiRender.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using Vexlor::g_Render;

namespace {

constexpr int kForms = 40;
constexpr int kControls = 1500;
constexpr int kFormWidth = 160;
constexpr int kFormHeight = 110;
constexpr int kIcon = 16;
constexpr uint32_t kMove = 0x80;
constexpr uint32_t kTextColour = 0xffffffff;

// A control as a window shows many: an icon and its label.
class IconLabel : public GUI::CCompent {
public:
    IconLabel(GUI::CForm& form, const std::string& icon, std::string text)
        : GUI::CCompent(form), m_icon(this), m_text(std::move(text))
    {
        m_icon.LoadImage(icon.c_str(), kIcon, kIcon);
    }
    void Render() override
    {
        m_icon.Render(GetX(), GetY());
        GUI::CGuiFont::I().Render(m_text.c_str(), GetX() + kIcon + 2, GetY(), kTextColour);
    }
    const GUI::stGuiFrame& Icon() { return *m_icon.GetImage(); }
    const std::string& Text() const { return m_text; }

private:
    GUI::CGuiPic m_icon;
    std::string m_text;
};

struct Pictures {
    std::vector<GUI::CForm*> forms;
    std::vector<IconLabel*> controls;
};

// The forms, in a grid of 8 x 5 overlapping a little, their controls three
// to a row; built once, after the GUI started.
const Pictures& Build()
{
    static Pictures pictures;
    if (!pictures.forms.empty())
        return pictures;
    for (int f = 0; f < kForms; ++f) {
        auto* form = new GUI::CForm(("frmBench" + std::to_string(f)).c_str());
        form->SetPos((f % 8) * 95, (f / 8) * 95);
        form->SetSize(kFormWidth, kFormHeight);
        form->GetFrameImage()->SetIsTileCenter(false);
        form->GetFrameImage()->LoadImage(BenchIcon(f).c_str(), 32, 32, 0, 0, nullptr, 0, 0);
        pictures.forms.push_back(form);
    }
    for (int c = 0; c < kControls; ++c) {
        GUI::CForm& form = *pictures.forms[size_t(c % kForms)];
        const int slot = c / kForms;
        auto* control = new IconLabel(form, BenchIcon(c), "Item " + std::to_string(c));
        control->SetPos((slot % 3) * 52, 4 + (slot / 3) * 8);
        control->SetSize(50, kIcon);
        control->AddToForm();
        pictures.controls.push_back(control);
    }
    GUI::CFormMgr& mgr = GUI::CFormMgr::I();
    mgr.RefreshAll();
    mgr.SetEnabled(true);
    for (GUI::CForm* form : pictures.forms)
        form->Show();
    return pictures;
}

// What one frame drew: pictures and texts as the recorder saw them.
bool DrewEverything()
{
    size_t sprites = 0;
    size_t texts = 0;
    for (const Vexlor::VLDrawCall& call : g_Render.GetRecorder().GetCalls()) {
        sprites += call.kind == Vexlor::VLDrawKind::Sprite;
        texts += call.kind == Vexlor::VLDrawKind::Text;
    }
    return sprites == size_t(kForms + kControls) && texts == size_t(kControls);
}

template <class Draw>
bool RecordOnce(Draw draw)
{
    g_Render.GetRecorder().Enable(true);
    g_Render.BeginFrame();
    draw(0);
    const bool all = DrewEverything();
    g_Render.GetRecorder().Enable(false);
    return all;
}

// The mouse wanders over the forms, one step a frame.
int MouseX(int frame) { return 20 + frame * 7 % 700; }
int MouseY(int frame) { return 20 + frame * 3 % 500; }

void BM_FormsFrame(benchmark::State& state)
{
    Build();
    GUI::CFormMgr& mgr = GUI::CFormMgr::I();
    uint32_t tick = 1000;
    auto frame = [&](int n) {
        tick += 16;
        mgr.FrameMove(MouseX(n), MouseY(n), kMove, tick);
        mgr.Render();
    };
    if (!RecordOnce(frame)) {
        state.SkipWithError("the forms did not draw every picture and text");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        g_Render.BeginFrame();
        frame(++n);
        g_Render.Present();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FormsFrame)->Unit(benchmark::kMillisecond);

void BM_DirectFormsFrame(benchmark::State& state)
{
    const Pictures& pictures = Build();
    // Form frames carry no text; controls an icon and a label.
    struct Piece {
        int x, y;
        GUI::stGuiFrame frame;
        std::string text;
    };
    std::vector<Piece> pieces;
    for (GUI::CForm* form : GUI::CFormMgr::I().GetShowForms()) {
        GUI::CFramePic& frame = *form->GetFrameImage();
        pieces.push_back(Piece{frame.GetPieceX(GUI::CFramePic::ppCenter), frame.GetPieceY(GUI::CFramePic::ppCenter),
                               *frame.GetImage(GUI::CFramePic::ppCenter), ""});
        for (IconLabel* control : pictures.controls)
            if (control->GetForm() == form)
                pieces.push_back(Piece{control->GetX(), control->GetY(), control->Icon(), control->Text()});
    }
    GUI::CGuiRender& render = GUI::CGuiRender::I();
    GUI::CGuiFont& fonts = GUI::CGuiFont::I();
    auto frame = [&](int) {
        for (const Piece& p : pieces) {
            render.RenderSprite(p.x, p.y, p.frame);
            if (!p.text.empty())
                fonts.Render(p.text.c_str(), p.x + kIcon + 2, p.y, kTextColour);
        }
    };
    if (!RecordOnce(frame)) {
        state.SkipWithError("the direct frame did not draw every picture and text");
        return;
    }
    for (auto _ : state) {
        g_Render.BeginFrame();
        frame(0);
        g_Render.Present();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DirectFormsFrame)->Unit(benchmark::kMillisecond);

} // namespace
