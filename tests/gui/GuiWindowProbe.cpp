// The program's own start path (its entry function, "startgame") in whatever
// display the environment names, with a scene that shows the GUI's drawing:
// a tiled nine-piece frame, a four-frame picture, fills (one translucent over
// another), outlines, a tinted picture, shadowed Chinese and ASCII text, tips
// and a sprite cut by the clip rectangle. After two frames the scene saves the
// screen to the BMP named by the first argument, asks the colour dialog for a
// colour (answered by keys pushed beforehand) and ends the program.
//
// Exit codes tell the window test what failed: 0 all well, 2 no file
// argument, 3 only the dummy video driver was there, 4 the start path failed
// or never showed the scene, 5 the colour dialog gave the wrong answer, 6 the
// screenshot failed.
#include "GuiShowcase.h"

#include "app/AppScene.h"
#include "app/CGameApp.h"
#include "app/GameModules.h"
#include "app/StartUp.h"
#include "app/WinMain.h"
#include "engine/VLColorChooser.h"
#include "engine/VLRender.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/TexturesAndColors.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string g_shot;
int g_result = 4;

void PushKey(SDLKey key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// The chooser opens on a colour of none of its own cells, so only the first
// custom cell holds it; Up moves to the darkest red of the grid above it.
int AskColour()
{
    uint32_t colour = 0x7F123456;
    PushKey(SDLK_UP);
    PushKey(SDLK_RETURN);
    const uint32_t expected = 0x7F000000u | platform::ColorRefToRgb(Vexlor::ChooserBasicColour(5, 0));
    return GUI::SelectColor(colour) && colour == expected ? 0 : 5;
}

class ShowcaseScene : public CAppScene {
public:
    void FrameMove(uint32_t) override
    {
        ++m_frames;
        if (m_frames == 1)
            _Start();
        if (m_frames == 3)
            _Finish();
    }
    void Render() override
    {
        if (m_showcase)
            m_showcase->Draw();
    }

private:
    void _Start()
    {
        char driver[32] = {};
        SDL_VideoDriverName(driver, sizeof(driver));
        if (std::strcmp(driver, "dummy") == 0) {
            g_result = 3;
            g_pGameApp->SetIsRun(false);
            return;
        }
        m_showcase = std::make_unique<guitest::Showcase>(Vexlor::g_Render.GetScrWidth(),
                                                         Vexlor::g_Render.GetScrHeight());
    }
    void _Finish()
    {
        g_result = Vexlor::g_Render.CaptureScreen(g_shot.c_str()) ? AskColour() : 6;
        g_pGameApp->SetIsRun(false);
    }

    int m_frames = 0;
    std::unique_ptr<guitest::Showcase> m_showcase;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    g_shot = argv[1];
    RunStaticStartUp();
    // The font script's share: the GUI starts only with a font.
    GUI::CGuiFont::I().AddFont("\xCB\xCE\xCC\xE5", 0, 12, 14);
    g_GameModules.createRenderStates = [] { CGameApp::SetCurScene(std::make_unique<ShowcaseScene>()); };
    WinMainOptions options;
    options.counterName = "GixGuiProbe" + std::to_string(::getpid());
    char name[] = "gix";
    char start[] = "startgame";
    char* args[] = {name, start};
    const int code = WinMain(2, args, options);
    return code != 0 ? 4 : g_result;
}
