/*
 * Draws modal message boxes on the engine's screen and turns keys, clicks or a scripted reply into
 * an answer code. Installing remembers the calling thread and registers ShowWindowMessageBox with
 * platform; a call from another thread, or without a screen or font, gets the default answer. For
 * a shown box the style picks the buttons, the text is wrapped and split, LayOut fixes the
 * rectangles, Draw paints them once, and RunBox tests events against the same rectangles. A
 * scripted answer becomes a queued click, so it passes through RunBox like the player's.
 */
#include "engine/VLMessageBox.h"

#include "engine/CVLFont.h"
#include "engine/VLRender.h"
#include "platform/LogSink.h"
#include "platform/MessageBox.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Vexlor {
namespace {

using namespace platform;

std::thread::id g_mainThread;
// True only after a presenter was registered, so a removal that follows a headless start changes
// nothing.
bool g_installed = false;

BoxAnswerer& Answerer()
{
    static BoxAnswerer s_answerer;
    return s_answerer;
}

struct Button {
    const char* label;
    int answer;
};

// Only the low four bits of the style choose the buttons. The list is never empty, which RunBox
// relies on for front() and back(), and its order carries meaning: with MB_YESNO, Enter gives
// IDYES and Escape IDNO.
std::vector<Button> ButtonsFor(uint32_t style)
{
    switch (style & 0xf) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_YESNOCANCEL: return {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"Yes", IDYES}, {"No", IDNO}};
    default: return {{"OK", IDOK}};
    }
}

// The last line is pushed even when empty, so an empty text gives one line and "a\n" gives two.
// Dropping '\r' makes "\r\n" a single break.
std::vector<std::string> SplitLines(const char* text)
{
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (*p != '\r') {
            line += *p;
        }
    }
    lines.push_back(line);
    return lines;
}

// The laid-out box: its frame and the button rectangles, centred on screen.
struct Layout {
    int left, top, right, bottom;
    int lineHeight;
    std::vector<SDL_Rect> buttons;
};

constexpr int kPad = 12;
// Left free on each side of the box, so the box never meets the window's edge.
constexpr int kScreenMargin = 20;
constexpr int kButtonWidth = 72;
constexpr int kButtonGap = 10;

// The widest of button row, caption and text lines sets the width. A box larger than the screen is
// pinned to the left or top edge by the max with 0.
Layout LayOut(CVLFont& font, const std::vector<std::string>& lines, const char* caption, size_t buttonCount)
{
    Layout l{};
    l.lineHeight = font.GetFontSize() + 4;
    int width = int(buttonCount) * (kButtonWidth + kButtonGap);
    VLSize size;
    if (font.GetTextSize(caption, &size))
        width = std::max(width, size.cx);
    for (const std::string& line : lines)
        if (font.GetTextSize(line.c_str(), &size))
            width = std::max(width, size.cx);
    const int boxWidth = width + 2 * kPad;
    // The three extra lines hold the caption, the gap below it and the button row; Draw starts the
    // text two lines down to match.
    const int boxHeight = int(lines.size() + 3) * l.lineHeight + 2 * kPad;
    l.left = std::max(0, (g_Render.GetScrWidth() - boxWidth) / 2);
    l.top = std::max(0, (g_Render.GetScrHeight() - boxHeight) / 2);
    l.right = l.left + boxWidth;
    l.bottom = l.top + boxHeight;
    // Right-aligns the row; the last button has no gap after it, hence the added kButtonGap. With
    // two buttons and right = 400, x starts at 400 - 12 - 164 + 10 = 234, and the second button
    // spans 316 to 388, kPad short of the edge.
    int x = l.right - kPad - int(buttonCount) * (kButtonWidth + kButtonGap) + kButtonGap;
    const int y = l.bottom - kPad - l.lineHeight - 4;
    for (size_t i = 0; i < buttonCount; ++i, x += kButtonWidth + kButtonGap)
        l.buttons.push_back(SDL_Rect{int16_t(x), int16_t(y), uint16_t(kButtonWidth), uint16_t(l.lineHeight + 4)});
    return l;
}

void Draw(CVLFont& font, const Layout& l, const char* caption, const std::vector<std::string>& lines,
          const std::vector<Button>& buttons)
{
    g_Render.FillRect(l.left, l.top, l.right, l.bottom, 0xff303040);
    g_Render.FrameRect(l.left, l.top, l.right, l.bottom, 0xffc0c0c0);
    font.DrawText(caption, l.left + kPad, l.top + kPad, 0xffffff80);
    int y = l.top + kPad + 2 * l.lineHeight;
    for (const std::string& line : lines) {
        font.DrawText(line.c_str(), l.left + kPad, y, 0xffffffff);
        y += l.lineHeight;
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        const SDL_Rect& r = l.buttons[i];
        g_Render.FrameRect(r.x, r.y, r.x + r.w, r.y + r.h, 0xffc0c0c0);
        font.DrawText(buttons[i].label, r.x + 8, r.y + 2, 0xffffffff);
    }
    SDL_Flip(g_Render.GetScreen());
}

// Gives the index shared by l.buttons and the button list, or -1 for a point on no button. Right
// and bottom edges are outside.
int ButtonAt(const Layout& l, int x, int y)
{
    for (size_t i = 0; i < l.buttons.size(); ++i) {
        const SDL_Rect& r = l.buttons[i];
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)
            return int(i);
    }
    return -1;
}

// The answerer's button is clicked as the player would click it: the release
// of the left button in its middle, taken by the box's own wait.
bool ClickAnswer(const Layout& l, const std::vector<Button>& buttons, int answer)
{
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].answer != answer)
            continue;
        // A release alone is enough, because RunBox ignores presses.
        SDL_Event click{};
        click.type = SDL_MOUSEBUTTONUP;
        click.button.type = SDL_MOUSEBUTTONUP;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.state = SDL_RELEASED;
        click.button.x = static_cast<uint16_t>(l.buttons[i].x + l.buttons[i].w / 2);
        click.button.y = static_cast<uint16_t>(l.buttons[i].y + l.buttons[i].h / 2);
        // SDL_PushEvent returns 0 on success. On failure the caller must not enter RunBox, which
        // would wait for a click that never comes.
        return SDL_PushEvent(&click) == 0;
    }
    LogLine("msgbox", "the box has no button of answer %d\n", answer);
    return false;
}

// Waits for the answer. A quit request answers with the default and is put
// back, so that the game still sees it.
int RunBox(const Layout& l, const std::vector<Button>& buttons, uint32_t style)
{
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) {
            // Must be followed by the return: another turn of the loop would fetch the same quit
            // event again.
            SDL_PushEvent(&event);
            return DefaultMessageBoxAnswer(style);
        }
        if (event.type == SDL_KEYDOWN && (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER))
            return buttons.front().answer;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
            return buttons.back().answer;
        if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
            const int hit = ButtonAt(l, event.button.x, event.button.y);
            if (hit >= 0)
                return buttons[size_t(hit)].answer;
        }
    }
    // Reached when SDL_WaitEvent reports an error by returning 0.
    return DefaultMessageBoxAnswer(style);
}

} // namespace

// SDL gives no driver name before its video is initialised, so calling this too early reports
// headless.
bool WantsHeadlessDialogs()
{
    char driver[32] = {};
    return !SDL_VideoDriverName(driver, sizeof(driver)) || std::strcmp(driver, "dummy") == 0;
}

void InstallWindowMessageBox()
{
    if (WantsHeadlessDialogs())
        return;
    g_mainThread = std::this_thread::get_id();
    g_installed = true;
    SetMessageBoxPresenter(&ShowWindowMessageBox);
}

void RemoveWindowMessageBox()
{
    if (!g_installed)
        return;
    g_installed = false;
    SetMessageBoxPresenter({});
}

int ShowWindowMessageBox(const char* text, const char* caption, uint32_t style)
{
    LogLine("msgbox", "[%s] %s\n", caption, text);
    CVLFont* font = g_Render.GetSystemFont();
    if (std::this_thread::get_id() != g_mainThread || !g_Render.HasScreen() || !font)
        return DefaultMessageBoxAnswer(style);
    // Has to exist before Draw, so that it copies the screen without the box; its destructor then
    // restores the picture on every return below.
    const VLScreenKeeper keeper;
    const std::vector<Button> buttons = ButtonsFor(style);
    // On a screen 800 wide the text gets 800 - 2 * (20 + 12) = 736; with its padding the box is
    // 760 wide, which leaves 20 on each side.
    const int textRoom = g_Render.GetScrWidth() - 2 * (kScreenMargin + kPad);
    const std::vector<std::string> lines = SplitLines(font->WrapToWidth(text, textRoom).c_str());
    const Layout layout = LayOut(*font, lines, caption, buttons.size());
    Draw(*font, layout, caption, lines, buttons);
    if (Answerer()) {
        const int answer = Answerer()(text, caption);
        if (answer == kBoxRefused || !ClickAnswer(layout, buttons, answer))
            return DefaultMessageBoxAnswer(style);
    }
    return RunBox(layout, buttons, style);
}

void SetBoxAnswerer(BoxAnswerer answerer) { Answerer() = std::move(answerer); }

// Without a screen m_saved stays empty, and the destructor then does nothing.
VLScreenKeeper::VLScreenKeeper()
{
    if (SDL_Surface* screen = g_Render.GetScreen())
        m_saved.reset(SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE));
}

VLScreenKeeper::~VLScreenKeeper()
{
    SDL_Surface* screen = g_Render.GetScreen();
    if (!m_saved || !screen)
        return;
    SDL_BlitSurface(m_saved.get(), nullptr, screen, nullptr);
    SDL_Flip(screen);
}

} // namespace Vexlor
