#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "app/StartUp.h"
#include "app/WinMain.h"
#include "base/GameConfig.h"
#include "engine/VLMessageBox.h"
#include "engine/VLRender.h"
#include "gui/core/CForm.h"
#include "gui/draw/CGuiFont.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"
#include "tulua/TuLua.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace guitest {

namespace {

std::string g_shot;
int g_code = 4;
bool g_ended = false;
bool g_unexpectedBox = false;

// A probe expects no message box: one that shows is named on the error
// output and closed at once with its default answer, and the probe ends
// with kUnexpectedBox.
int RefuseUnexpectedBox(const char* text, const char* caption)
{
    std::fprintf(stderr, "unexpected message box [%s] %s\n", caption, text);
    g_unexpectedBox = true;
    return Vexlor::kBoxRefused;
}

} // namespace

namespace {

void (*g_makeScene)() = nullptr;

// The two forms the login scene opens with go with it. The new scene's
// forms replace the modal list; its loading screen ends at the next frame,
// as after any scene change.
int ProbeStart()
{
    for (const char* name : {"frmArea", "frmPathLogo"})
        if (GUI::CForm* form = GUI::CFormMgr::I().FindInTemplete(name, 0))
            form->SetIsShow(false);
    g_makeScene();
    g_pGameApp->Loading(1);
    return 0;
}

void AppendProbeStartToLoginScript()
{
    std::ofstream script("scripts/lua/scene/loginscene.tlu", std::ios::app);
    script << "\nProbeStart()\n";
}

constexpr int kMissingForm = 7;
// The recorder holds the frame drawn before the current one.
constexpr int kCheckFrame = 4;

SceneDesc TempleteDesc(int templete)
{
    SceneDesc desc;
    desc.strName = "template forms";
    desc.nUITemplete = templete;
    return desc;
}

} // namespace

TempleteFormsScene::TempleteFormsScene(int templete, std::initializer_list<const char*> forms, int (*check)())
    : CGameScene(TempleteDesc(templete)), m_forms(forms), m_check(check)
{
}

void TempleteFormsScene::FrameMove(uint32_t)
{
    ++m_frames;
    if (m_frames == 1) {
        for (const char* name : m_forms) {
            GUI::CForm* form = GUI::CFormMgr::I().FindInTemplete(name, GetSceneDesc().nUITemplete);
            m_bAllFound = m_bAllFound && form;
            if (form)
                form->Show();
        }
        Vexlor::g_Render.GetRecorder().Enable(true);
    }
    if (m_frames == kCheckFrame)
        EndProbe(m_bAllFound ? m_check() : kMissingForm);
}

int ProbeMain(int argc, char** argv, const char* counterName, void (*declare)(), void (*makeScene)())
{
    if (argc < 2)
        return 2;
    g_shot = argv[1];
    RunStaticStartUp();
    GUI::CGuiFont::I().AddFont("\xCB\xCE\xCC\xE5", 0, 12, 14);
    declare();
    // The probe's scene takes over from the login scene at the end of the
    // login scene script, whose loading screen then ends at the first frame
    // instead of holding the input back. The script function exists from
    // the GUI's start, after the script start.
    g_makeScene = makeScene;
    AppendProbeStartToLoginScript();
    GUI::CFormMgr::I().AddFormInit([](GUI::CFormMgr*) {
        TLU_RegisterFunction("ProbeStart", "int", "", 0, ProbeStart);
        return true;
    });
    WinMainOptions options;
    options.counterName = counterName + std::to_string(::getpid());
    char name[] = "gix";
    char start[] = "startgame";
    char* args[] = {name, start};
    Vexlor::SetBoxAnswerer(&RefuseUnexpectedBox);
    const int code = WinMain(2, args, options) == 0 ? g_code : 4;
    return g_unexpectedBox ? kUnexpectedBox : code;
}

int ProbeFormMain(int argc, char** argv, const char* counterName, GUI::CFormMgr::FormInitEvent buildForm,
                  void (*makeScene)())
{
    static GUI::CFormMgr::FormInitEvent s_buildForm = nullptr;
    s_buildForm = buildForm;
    return ProbeMain(
        argc, argv, counterName,
        [] {
            g_bBinaryTable = false;
            GUI::CFormMgr::I().AddFormInit(s_buildForm);
        },
        makeScene);
}

const char* ShotPath() { return g_shot.c_str(); }

void EndProbe(int code)
{
    if (!g_ended)
        g_code = code;
    g_ended = true;
    g_pGameApp->SetIsRun(false);
}

SceneDesc OneCharacterDesc()
{
    SceneDesc desc;
    desc.nMaxCha = 1;
    return desc;
}

void StartMainChaScene(std::unique_ptr<CGameScene> scene)
{
    if (!scene->_InitScene())
        EndProbe(4);
    CGameScene* current = scene.get();
    apptest::EnterScene(std::move(scene));
    current->SetMainCha(0);
}

std::string ColourFile(uint32_t argb)
{
    const std::string file = "texture/probe/c" + std::to_string(argb) + ".tga";
    testsupport::WriteFile(file, testsupport::MakeTga(8, 8, argb));
    return file;
}

bool IsDummyVideo()
{
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    return std::strcmp(driver, "dummy") == 0;
}

void ShowProbeForm(GUI::CForm* form, bool modal)
{
    if (IsDummyVideo())
        EndProbe(3);
    else if (form && modal)
        form->ShowModal();
    else if (form)
        form->Show();
}

void PushMouse(int x, int y, uint8_t type, uint8_t button)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.type = type;
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
    } else {
        event.button.type = type;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    SDL_PushEvent(&event);
}

void PushKey(int sym, uint16_t unicode)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = static_cast<SDLKey>(sym);
    event.key.keysym.unicode = unicode;
    SDL_PushEvent(&event);
}

void ProbeHand::Move(int x, int y)
{
    m_nX = x;
    m_nY = y;
    PushMouse(x, y, SDL_MOUSEMOTION);
}

void ProbeHand::Press(int x, int y)
{
    Move(x, y);
    PushMouse(x, y, SDL_MOUSEBUTTONDOWN);
    m_bPressed = true;
}

void ProbeHand::Release()
{
    if (!m_bPressed)
        return;
    PushMouse(m_nX, m_nY, SDL_MOUSEBUTTONUP);
    m_bPressed = false;
}

} // namespace guitest
