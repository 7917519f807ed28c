// The program's own start path (its entry function, "startgame") in whatever
// display the environment names, with one form holding a rich edit. A click
// on the edit gives it the keyboard focus; key events with their characters
// ("ab", Enter, "c" and a Chinese character) go through the engine's key
// translation and the program's own routing into it. Once the caret shows,
// the scene saves the screen to the BMP named by the first argument, checks
// that both rows and the caret are on it, and ends the program.
//
// Exit codes tell the window test what failed: 0 all well, 2 no file
// argument, 3 only the dummy video driver was there, 4 the start path failed
// or never showed the scene, 5 the click gave the edit no focus, 6 the typed
// text is not the two rows typed, 7 the caret never showed, 8 the screenshot
// failed, 9 a row's text is missing from the screenshot, 10 the caret is.
#include "RichEditWindow.h"
#include "support/ProbeProgram.h"
#include "support/SceneRoad.h"

#include "app/CGameApp.h"
#include "engine/VLRender.h"
#include "gui/controls/CRichEdit.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "scene/CGameScene.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace guitest;

constexpr const char* kFormPicture = "texture/probe/frmRichEdit.tga";
// Frames the caret may take to show before the probe gives up.
constexpr int kLastFrame = 300;

GUI::CForm* g_form = nullptr;
GUI::CRichEdit* g_edit = nullptr;

void DeclareForm()
{
    testsupport::WriteFile(kFormPicture, testsupport::MakeTga(8, 8, kEditForm));
    g_form = new GUI::CForm("frmRichEdit");
    g_form->SetPos(kFormX, kFormY);
    g_form->SetSize(kFormWidth, kFormHeight);
    g_edit = new GUI::CRichEdit(*g_form);
    g_edit->SetName("redProbe");
    g_edit->SetPos(kEditLeft, kEditTop);
    g_edit->SetSize(kFormWidth - 2 * kEditLeft, kFormHeight - 2 * kEditTop);
    g_edit->AddToForm();
    // The device is up once the form manager starts: the picture loads there.
    GUI::CFormMgr::I().AddFormInit([](GUI::CFormMgr*) {
        return g_form->GetFrameImage()->LoadImage(kFormPicture, 8, 8, 0, 0, nullptr, 0, 0);
    });
}

void PushEvent(SDL_Event event)
{
    if (SDL_PushEvent(&event) != 0)
        EndProbe(4);
}

void PushClick(int x, int y)
{
    for (uint8_t type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        PushMouse(x, y, type);
}

// A key pressed and let go, with the character it types.
void PushTyped(SDLKey key, Uint16 character)
{
    for (uint8_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.unicode = type == SDL_KEYDOWN ? character : 0;
        PushEvent(event);
    }
}

bool IsTypedText()
{
    const GUI::CEditLayout& layout = g_edit->GetArticle().GetLayout();
    return g_edit->GetArticle().GetCount() == 5 && layout.GetRowCount() == 2 &&
           layout.GetRow(0)->GetCount() == 1 && layout.GetRow(1)->GetCount() == 1 &&
           std::strcmp(layout.GetRow(0)->GetPlaced(0)->GetText(), kFirstRow) == 0 &&
           std::strcmp(layout.GetRow(1)->GetPlaced(0)->GetText(), kSecondRow) == 0;
}

// Dark text on a row's band, white caret pixels in its column.
int CheckShot()
{
    testsupport::BmpImage image;
    if (!image.Load(ShotPath()))
        return 8;
    const GUI::CEditLayout& layout = g_edit->GetArticle().GetLayout();
    for (int i = 0; i < 2; ++i) {
        const GUI::CEditRow& row = *layout.GetRow(i);
        if (CountDark(image, row.GetX(), row.GetY(), row.GetX() + row.GetWidth(), row.GetY() + row.GetHeight()) <
            kMinTextPixels)
            return 9;
    }
    const GUI::CEditCaret& caret = g_edit->GetCaret();
    if (CountWhite(image, caret.GetX(), caret.GetY(), caret.GetX() + 2, caret.GetY() + caret.GetHeight()) <
        caret.GetHeight())
        return 10;
    return 0;
}

class RichEditScene : public CGameScene {
public:
    RichEditScene() : CGameScene(SceneDesc{}) {}
    void FrameMove(uint32_t) override
    {
        ++m_frames;
        if (m_frames == 1)
            _Start();
        else if (m_frames == 4)
            _Type();
        else if (m_frames > 6)
            _Finish();
    }
    void Render() override {}

private:
    void _Start()
    {
        if (IsDummyVideo()) {
            _End(3);
            return;
        }
        g_form->Show();
        PushClick(kFormX + kEditLeft + 40, kFormY + kEditTop + 10);
    }
    void _Type()
    {
        if (GUI::CCompent::GetActive() != g_edit) {
            _End(5);
            return;
        }
        PushTyped(SDLK_a, 'a');
        PushTyped(SDLK_b, 'b');
        PushTyped(SDLK_RETURN, '\r');
        PushTyped(SDLK_c, 'c');
        // A character no key of the layout has: its GBK bytes come as two characters.
        PushTyped(SDLK_UNKNOWN, kChineseCodePoint);
    }
    // The caret blinks by the frame tick: the screen is saved from a frame
    // that drew it.
    void _Finish()
    {
        if (!IsTypedText()) {
            if (m_frames > 12)
                _End(6);
            return;
        }
        if (!g_edit->GetCaret().IsVisible()) {
            if (m_frames > kLastFrame)
                _End(7);
            return;
        }
        _End(Vexlor::g_Render.CaptureScreen(ShotPath()) ? CheckShot() : 8);
    }
    void _End(int result) { EndProbe(result); }

    int m_frames = 0;
};

} // namespace

int main(int argc, char** argv)
{
    return ProbeMain(argc, argv, "GixRichEditProbe", DeclareForm,
                     [] { apptest::EnterScene(std::make_unique<RichEditScene>()); });
}
