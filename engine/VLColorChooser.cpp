/*
 * Answers the platform's colour dialog with a modal chooser drawn on the game's own screen.
 * InstallWindowColorChooser registers ShowWindowColorChooser and notes the calling thread as the
 * one that may show it, so it has to be called on the window's thread. Each dialog builds a
 * Chooser, which holds the cells and the layout for the current screen size, draws it, and lets
 * Run take events from SDL's queue until there is an answer. Drawing and mouse tests share the
 * same rectangles, so what is seen is what can be clicked.
 */
#include "engine/VLColorChooser.h"

#include "engine/CVLFont.h"
#include "engine/VLMessageBox.h"
#include "engine/VLRender.h"
#include "platform/LogSink.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace Vexlor {
namespace {

using platform::COLORREF;

constexpr int kColumns = 8;
constexpr int kBasicRows = 6;
// With 16 custom colours this is 6 + 16 / 8 = 8 rows.
constexpr int kRows = kBasicRows + platform::kCustomColorCount / kColumns;
constexpr int kCell = 20;
constexpr int kGap = 4;
constexpr int kPad = 12;
constexpr int kPreviewWidth = 64;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 20;

std::thread::id g_mainThread;
bool g_installed = false;

// Red goes in the lowest byte: (255, 128, 0) becomes 0x0080ff.
COLORREF MakeColour(int r, int g, int b) { return COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16; }

uint32_t ToArgb(COLORREF colour) { return 0xff000000u | platform::ColorRefToRgb(colour); }

struct Chooser {
    COLORREF cells[kRows][kColumns] = {};
    int row = -1;  // -1 while no cell is chosen
    int column = 0;
    // The colour OK will return. It may match no cell, in which case row stays -1.
    COLORREF current = 0;

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    SDL_Rect ok{};
    SDL_Rect cancel{};

    SDL_Rect Cell(int r, int c) const
    {
        // The 20 pixels under the top padding hold the title. With left 100 and top 50, row 1,
        // column 2 starts at x = 100 + 12 + 2 * 24 = 160 and y = 50 + 12 + 20 + 24 = 106.
        return SDL_Rect{int16_t(left + kPad + c * (kCell + kGap)), int16_t(top + kPad + 20 + r * (kCell + kGap)),
                        uint16_t(kCell), uint16_t(kCell)};
    }
};

// The right and bottom edges are outside, so rectangles that touch never both claim a point.
bool Inside(const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

void Fill(const SDL_Rect& r, uint32_t argb) { g_Render.FillRect(r.x, r.y, r.x + r.w, r.y + r.h, argb); }

void Outline(const SDL_Rect& r, uint32_t argb) { g_Render.FrameRect(r.x, r.y, r.x + r.w, r.y + r.h, argb); }

Chooser MakeChooser(const platform::CHOOSECOLOR& choice)
{
    Chooser c;
    // Rows below the basic ones read the caller's array in order: row 7, column 3 is entry (7 - 6)
    // * 8 + 3 = 11. Without an array they are black.
    for (int r = 0; r < kRows; ++r)
        for (int col = 0; col < kColumns; ++col)
            c.cells[r][col] = r < kBasicRows ? ChooserBasicColour(r, col)
                              : choice.lpCustColors ? choice.lpCustColors[(r - kBasicRows) * kColumns + col]
                                                    : 0;
    if (choice.Flags & platform::CC_RGBINIT) {
        c.current = choice.rgbResult & 0xffffff;
        // Searched backwards without stopping, so that among equal cells the topmost, then
        // leftmost, is the one left chosen.
        for (int r = kRows - 1; r >= 0; --r)
            for (int col = kColumns - 1; col >= 0; --col)
                if (c.cells[r][col] == c.current) {
                    c.row = r;
                    c.column = col;
                }
    }
    // The last cell needs no gap after it: 8 * 24 - 4 = 188 both ways, which makes the dialog 288
    // by 264. On an 800 by 600 screen it starts at (256, 168); on a screen smaller than the dialog
    // it starts at 0 and runs over the edge.
    const int gridWidth = kColumns * (kCell + kGap) - kGap;
    const int gridHeight = kRows * (kCell + kGap) - kGap;
    const int width = kPad + gridWidth + kPad + kPreviewWidth + kPad;
    const int height = kPad + 20 + gridHeight + kPad + kButtonHeight + kPad;
    c.left = std::max(0, (g_Render.GetScrWidth() - width) / 2);
    c.top = std::max(0, (g_Render.GetScrHeight() - height) / 2);
    c.right = c.left + width;
    c.bottom = c.top + height;
    const int buttonTop = c.bottom - kPad - kButtonHeight;
    c.cancel = SDL_Rect{int16_t(c.right - kPad - kButtonWidth), int16_t(buttonTop), uint16_t(kButtonWidth),
                        uint16_t(kButtonHeight)};
    c.ok = SDL_Rect{int16_t(c.cancel.x - kGap - kButtonWidth), int16_t(buttonTop), uint16_t(kButtonWidth),
                    uint16_t(kButtonHeight)};
    return c;
}

void Draw(CVLFont& font, const Chooser& c)
{
    g_Render.FillRect(c.left, c.top, c.right, c.bottom, 0xff303040);
    g_Render.FrameRect(c.left, c.top, c.right, c.bottom, 0xffc0c0c0);
    font.DrawText("Colour", c.left + kPad, c.top + kPad - 4, 0xffffff80);
    for (int r = 0; r < kRows; ++r)
        for (int col = 0; col < kColumns; ++col) {
            const SDL_Rect cell = c.Cell(r, col);
            Fill(cell, ToArgb(c.cells[r][col]));
            Outline(cell, 0xff808080);
        }
    if (c.row >= 0) {
        const SDL_Rect cell = c.Cell(c.row, c.column);
        // Two pixels outside the cell, which fits in the gap of four without covering a neighbour.
        g_Render.FrameRect(cell.x - 2, cell.y - 2, cell.x + cell.w + 2, cell.y + cell.h + 2, 0xffffffff);
    }
    const int previewLeft = c.right - kPad - kPreviewWidth;
    const SDL_Rect preview{int16_t(previewLeft), int16_t(c.top + kPad + 20), uint16_t(kPreviewWidth),
                           uint16_t(kPreviewWidth)};
    Fill(preview, ToArgb(c.current));
    Outline(preview, 0xffc0c0c0);
    char rgb[32];
    // Taken apart from the lowest byte up, so 0x0080ff reads "255,128,0".
    std::snprintf(rgb, sizeof(rgb), "%u,%u,%u", c.current & 0xff, c.current >> 8 & 0xff, c.current >> 16 & 0xff);
    font.DrawText(rgb, previewLeft, preview.y + preview.h + 4, 0xffffffff);
    for (const auto& [rect, label] : {std::pair{c.ok, "OK"}, std::pair{c.cancel, "Cancel"}}) {
        Outline(rect, 0xffc0c0c0);
        font.DrawText(label, rect.x + 8, rect.y + 2, 0xffffffff);
    }
    SDL_Flip(g_Render.GetScreen());
}

void Choose(Chooser& c, int row, int column)
{
    // Clamping keeps an arrow key at the grid's edge on the same cell instead of wrapping round.
    c.row = std::clamp(row, 0, kRows - 1);
    c.column = std::clamp(column, 0, kColumns - 1);
    c.current = c.cells[c.row][c.column];
}

void Move(Chooser& c, SDLKey key)
{
    // With no cell chosen there is nothing to move from, so the first arrow key picks the top left
    // cell whichever way it points.
    if (c.row < 0) {
        Choose(c, 0, 0);
        return;
    }
    const int dr = key == SDLK_UP ? -1 : key == SDLK_DOWN ? 1 : 0;
    const int dc = key == SDLK_LEFT ? -1 : key == SDLK_RIGHT ? 1 : 0;
    Choose(c, c.row + dr, c.column + dc);
}

// Waits for the answer. A quit request cancels and is put back, so that the
// game still sees it.
bool Run(CVLFont& font, Chooser& c)
{
    SDL_Event event;
    // Events that match nothing below are taken from the queue and dropped, so the game does not
    // get them later. An error while waiting ends the loop and counts as Cancel.
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) {
            SDL_PushEvent(&event);
            return false;
        }
        if (event.type == SDL_KEYDOWN) {
            const SDLKey key = event.key.keysym.sym;
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
                return true;
            if (key == SDLK_ESCAPE)
                return false;
            if (key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT) {
                Move(c, key);
                Draw(font, c);
            }
        }
        if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
            const int x = event.button.x;
            const int y = event.button.y;
            if (Inside(c.ok, x, y))
                return true;
            if (Inside(c.cancel, x, y))
                return false;
            // A click in a gap or beside the grid matches no cell and leaves the choice alone.
            for (int r = 0; r < kRows; ++r)
                for (int col = 0; col < kColumns; ++col)
                    if (Inside(c.Cell(r, col), x, y))
                        Choose(c, r, col);
            Draw(font, c);
        }
    }
    return false;
}

} // namespace

COLORREF ChooserBasicColour(int row, int column)
{
    static const int kHues[kColumns - 1][3] = {{255, 0, 0},   {255, 128, 0}, {255, 255, 0}, {0, 192, 0},
                                               {0, 255, 255}, {0, 0, 255},   {255, 0, 255}};
    // Rows and columns out of range take the nearest edge colour, which also keeps the table
    // lookups below in bounds.
    row = std::clamp(row, 0, kBasicRows - 1);
    column = std::clamp(column, 0, kColumns - 1);
    if (column == kColumns - 1) {
        // Six even steps from white to black: row 0 gives 255, row 1 gives 204 and row 5 gives 0.
        const int grey = 255 - row * 51;
        return MakeColour(grey, grey, grey);
    }
    // Two rows lightened towards white, the pure colour, three darkened.
    static const int kWhitePercent[kBasicRows] = {60, 30, 0, 0, 0, 0};
    static const int kLightPercent[kBasicRows] = {100, 100, 100, 75, 50, 25};
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        // Darkens first, then covers part of what is left up to 255. For (255, 128, 0), row 1
        // gives (255, 166, 76), as 128 + 127 * 30 / 100 = 166; row 3 gives (191, 96, 0).
        const int lit = kHues[column][i] * kLightPercent[row] / 100;
        rgb[i] = lit + (255 - lit) * kWhitePercent[row] / 100;
    }
    return MakeColour(rgb[0], rgb[1], rgb[2]);
}

void InstallWindowColorChooser()
{
    if (WantsHeadlessDialogs())
        return;
    g_mainThread = std::this_thread::get_id();
    g_installed = true;
    platform::SetColorChooserPresenter(&ShowWindowColorChooser);
}

void RemoveWindowColorChooser()
{
    // Where nothing was installed, as when headless, the platform's presenter is left as it is.
    if (!g_installed)
        return;
    g_installed = false;
    platform::SetColorChooserPresenter({});
}

bool ShowWindowColorChooser(platform::CHOOSECOLOR& choice)
{
    CVLFont* font = g_Render.GetSystemFont();
    // SDL's events and the screen belong to the window's thread, so a call from another thread is
    // answered at once instead of waiting here.
    if (std::this_thread::get_id() != g_mainThread || !g_Render.HasScreen() || !font) {
        platform::LogLine("msgbox", "colour dialog: not on the window's thread or no screen; answered Cancel\n");
        return false;
    }
    const VLScreenKeeper keeper;
    Chooser chooser = MakeChooser(choice);
    Draw(*font, chooser);
    if (!Run(*font, chooser))
        return false;
    // Reached on OK alone. The custom colours are read for the grid but not written back.
    choice.rgbResult = chooser.current;
    return true;
}

} // namespace Vexlor
