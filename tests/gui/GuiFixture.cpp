/*
 * Brings the whole application up inside the test's working folder, steps it by hand and takes it
 * down again. Start lays out the data files first, then the tables, settings, log and font, and
 * only then runs the application's Init. Stop ends what lives in the GUI before it ends and
 * destroys the application. Frame and HoldLeft share one tick counter, so drawing and button
 * events follow each other on a single clock that the tests alone advance.
 */
#include "GuiFixture.h"
#include "support/DrawingScene.h"
#include "support/SceneRoad.h"

#include "scene/CGameScene.h"
#include "app/WinWindow.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "engine/UIClip.h"
#include "engine/VLRender.h"
#include "gui/core/CDrag.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CGuiData.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "tables/CRawDataSet.h"

#include "support/GameForms.h"
#include "support/LitTables.h"
#include "support/ScopedLogDir.h"

#include <SDL.h>

#include <filesystem>

namespace fs = std::filesystem;

void GuiFixture::Start(int width, int height)
{
    // A test may call Start again after SetUp for another window size; the first time there is no
    // application yet and Stop returns at once.
    Stop();
    const fs::path source = fs::path(GIX_SOURCE_DIR) / "gamedata";
    // copy_file creates no directories, so the whole path must exist first. Overwriting matters on
    // a second Start, which finds the files of the first.
    fs::create_directories("scripts/table");
    for (const char* name : {"TerrainInfo.txt", "ResourceInfo.txt"})
        fs::copy_file(source / "scripts/table" / name, fs::path("scripts/table") / name,
                      fs::copy_options::overwrite_existing);
    fs::copy(source / "texture", "texture", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    g_StringSet.LoadTxt((source / "scripts/table/StringSet.txt").c_str());
    // A test that copied the sample scripts starts with them instead.
    if (!fs::exists("scripts/lua/gui.tlu"))
        testsupport::WriteGameWindowForms();
    testsupport::CopyLitTables();
    g_Config.SetDefaults();
    // Channels another test left open would keep writing into its folder.
    LG_CloseAll();
    LG_SetDir("log");
    LG_EnableMsgBox(false);
    (void)RegisterWndClass("Gix");
    // The GUI starts only with a font, which the font script would declare.
    GUI::CGuiFont::I().AddFont("font", 0, 12, 12);
    m_app = std::make_unique<CGameApp>();
    g_pGameApp = m_app.get();
    // A failure here leaves only Start. m_app is already set, so TearDown still cleans up through
    // Stop.
    ASSERT_TRUE(m_app->Init(nullptr, "Gix", width, height, 32, 0));
    // Unless the scene scripts made one, the test's frames draw in a scene
    // of their own.
    if (!CGameApp::GetCurScene())
        EnterDrawingScene();
    // Tests drive the GUI's routing by hand unless they switch it on: the
    // frames below must not hand the fixture's button events to the forms.
    GUI::CFormMgr::I().SetEnabled(false);
    Vexlor::g_Render.SetBackgroundColor(0xff000000);
    Vexlor::g_Render.GetRecorder().Enable(true);
}

void GuiFixture::Stop()
{
    if (!m_app)
        return;
    // Ended while the forms and controls still exist, since ClearAllGui below deletes them.
    if (GUI::CDrag* drag = GUI::CDrag::GetDrag())
        drag->EndDrag();
    GUI::CFormMgr::I().Clear();
    GUI::CGuiData::ClearAllGui();
    GUI::CGuiFont::I().Clear();
    GUI::CGuiRender::I().SetScreenScale(false);
    Vexlor::ui::UIClip::Instance().Reset();
    Vexlor::g_Render.GetRecorder().Enable(false);
    m_app->End();
    // Cleared before the object is destroyed, so the global never points at a dead application.
    // The reset also turns a further Stop into a no-op.
    g_pGameApp = nullptr;
    m_app.reset();
    SetTextureIdProvider(nullptr);
}

void GuiFixture::TearDown()
{
    Stop();
    LG_CloseAll();
}

void GuiFixture::EnterDrawingScene()
{
    GUI::CFormMgr& forms = GUI::CFormMgr::I();
    SceneDesc desc;
    desc.nUITemplete = forms.GetTempleteIndex();
    // The switch turns the GUI's routing on; the test's choice stands.
    const bool routing = forms.GetEnabled();
    ASSERT_TRUE(apptest::EnterScene(std::make_unique<guitest::DrawingScene>(desc)));
    forms.SetEnabled(routing);
}

testsupport::BmpImage GuiFixture::Frame(const std::function<void()>& draw)
{
    // With another kind of scene current the cast gives null: the test fails, yet the frame still
    // runs, without `draw`. EXPECT is used because ASSERT cannot stand in a function that returns
    // a value.
    auto* scene = dynamic_cast<guitest::DrawingScene*>(CGameApp::GetCurScene());
    EXPECT_TRUE(scene) << "the frame draws in a test's scene";
    if (scene)
        scene->SetDraw(draw);
    // The tick starts at 1000 and grows by one per step: a first Frame runs at 1001, a HoldLeft
    // after it at 1002. Start does not reset it, so time never runs backwards within a test.
    CGameApp::SetCurTick(++m_tick);
    // The qualified names call the base class versions directly, past any override in CGameApp.
    m_app->VLGameApp::FrameMove(m_tick);
    m_app->VLGameApp::Render();
    testsupport::BmpImage shot;
    EXPECT_TRUE(Vexlor::g_Render.CaptureScreen("frame.bmp"));
    shot.Load("frame.bmp");
    return shot;
}

const std::vector<Vexlor::VLDrawCall>& GuiFixture::Calls() const { return Vexlor::g_Render.GetRecorder().GetCalls(); }

std::vector<Vexlor::VLDrawCall> GuiFixture::CallsOf(Vexlor::VLDrawKind kind) const
{
    // These are copies, so they outlast the next frame, unlike the reference Calls() returns.
    std::vector<Vexlor::VLDrawCall> calls;
    for (const Vexlor::VLDrawCall& call : Calls())
        if (call.kind == kind)
            calls.push_back(call);
    return calls;
}

void GuiFixture::HoldLeft(bool held)
{
    SDL_Event event{};
    event.type = held ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = held ? SDL_PRESSED : SDL_RELEASED;
    // The event only waits in SDL's queue; the FrameMove below lets the engine take it, and the
    // assertion confirms that it did.
    SDL_PushEvent(&event);
    CGameApp::SetCurTick(++m_tick);
    m_app->VLGameApp::FrameMove(m_tick);
    ASSERT_EQ(m_app->IsMouseButtonPress(0), held);
}

std::string GuiFixture::ReadLog(const char* channel) const { return testsupport::ReadLog(channel); }

void GuiFixture::CopySampleScripts()
{
    std::filesystem::create_directories("scripts");
    std::filesystem::copy(std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/scripts/lua", "scripts/lua",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

int GuiFixture::Texture(const std::string& file, int width, int height, uint32_t argb)
{
    testsupport::WriteFile(file, testsupport::MakeTga(width, height, argb));
    return GetTextureID(file.c_str());
}

GUI::CForm* GuiFixture::MakeForm(const char* name, int x, int y, int w, int h)
{
    // Stop deletes the form through ClearAllGui, so the pointer must not be used after a Stop or a
    // new Start.
    auto* form = new GUI::CForm(name);
    form->SetPos(x, y);
    form->SetSize(w, h);
    form->Refresh();
    return form;
}
