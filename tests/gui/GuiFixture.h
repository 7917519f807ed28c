#pragma once
// A GUI test's world: its own working folder with the engine's tables, the
// message table and the interface textures of the sample data, and the
// application started through its own Init, headless, in a window of the
// given size, recording what it draws. Every GUI object the test made is
// deleted at the end (the registry owns them).
#include "app/CGameApp.h"
#include "engine/VLDrawRecorder.h"
#include "gui/core/CForm.h"
#include "support/Pictures.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The mouse key bits of a frame as MouseRun takes them: a left press (with
// "a button went down"), a left release, a move.
constexpr uint32_t kPress = 0x01 | 0x08;
constexpr uint32_t kRelease = 0x10;
constexpr uint32_t kMove = 0x80;

class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override { Start(1024, 768); }
    void TearDown() override;

    // (Re)starts the application in a window of that size.
    void Start(int width, int height);
    void Stop();
    // The test's drawing scene entered through the application's scene
    // switch, in place of the current one, keeping the template and the
    // GUI's routing.
    void EnterDrawingScene();

    // Runs one frame whose scene draws with `draw`; the frame's recorded calls
    // stay readable through Calls(). The screen's pixels are returned read
    // back from a screenshot.
    testsupport::BmpImage Frame(const std::function<void()>& draw);
    const std::vector<Vexlor::VLDrawCall>& Calls() const;
    // Calls of one kind from the last frame.
    std::vector<Vexlor::VLDrawCall> CallsOf(Vexlor::VLDrawKind kind) const;

    // Holds or lets go of the left mouse button as the engine sees it.
    void HoldLeft(bool held);

    std::string ReadLog(const char* channel) const;
    // The sample folder's UI scripts ("scripts/lua") copied into the working
    // folder, for a test that runs them as the form manager does.
    static void CopySampleScripts();
    // A texture file below the working folder, one colour all over, and its id.
    static int Texture(const std::string& file, int width, int height, uint32_t argb);

    // A hidden form at that place and size.
    static GUI::CForm* MakeForm(const char* name, int x, int y, int w, int h);
    // A control entered in the form's lists and placed; args follow the
    // form to the control's constructor.
    template <typename T = GUI::CCompent, typename... Args>
    static T* MakeControl(GUI::CForm* form, const char* name, int x, int y, int w, int h, bool keyFocus,
                          Args... args)
    {
        auto* c = new T(*form, args...);
        c->SetName(name);
        c->SetPos(x, y);
        c->SetSize(w, h);
        c->SetIsKeyFocus(keyFocus);
        c->AddToForm();
        c->Refresh();
        return c;
    }

    testsupport::ScopedWorkDir m_dir;
    std::unique_ptr<CGameApp> m_app;
    uint32_t m_tick = 1000;
};
