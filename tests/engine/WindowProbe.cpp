// Opens the engine in whatever display the environment names, draws one
// frame, answers a message box through the keyboard and saves the frame to
// the BMP named by the first argument. Exit codes tell the window test what
// failed: 0 all well, 2 no file argument, 3 only the dummy driver was there,
// 4 Init failed until the deadline, 5 the box gave the wrong answer, 6 the
// screenshot failed.
#include "EngineTestApp.h"

#include "engine/VLRender.h"
#include "platform/MessageBox.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// A display that has just reported itself may still refuse its first
// clients on a busy machine, so Init is tried again until this deadline.
constexpr std::chrono::seconds kInitDeadline(30);
constexpr std::chrono::milliseconds kInitRetry(50);

bool InitUntilDeadline(enginetest::TestApp& app)
{
    const auto deadline = std::chrono::steady_clock::now() + kInitDeadline;
    while (!app.Init(nullptr, enginetest::kClassName, 320, 240, 32, 0)) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::fprintf(stderr, "probe: Init failed (%s); trying again\n", SDL_GetError());
        std::this_thread::sleep_for(kInitRetry);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    enginetest::RegisterTestClass();
    enginetest::TestApp app;
    if (!InitUntilDeadline(app))
        return 4;
    char driver[32] = {};
    SDL_VideoDriverName(driver, sizeof(driver));
    std::printf("video driver: %s\n", driver);
    if (std::strcmp(driver, "dummy") == 0) {
        app.End();
        return 3;
    }
    // Enter answers with the first button, Yes; headless would answer No.
    enginetest::PushKey(SDLK_RETURN, true, '\r');
    const int answer = platform::MessageBox("Save the screenshot?", "probe", platform::MB_YESNO);
    Vexlor::g_Render.SetBackgroundColor(0xff000000);
    app.draw = [] { Vexlor::g_Render.FillRect(20, 30, 120, 90, 0xffff0000); };
    app.Frame(1);
    const bool saved = Vexlor::g_Render.CaptureScreen(argv[1]);
    app.End();
    if (answer != platform::IDYES)
        return 5;
    return saved ? 0 : 6;
}
