/*
 * Draws the flat, two-dimensional part of a frame on an SDL screen and manages that screen's life,
 * its frames and its screenshots. OpenScreen supplies the surface that the drawing methods share
 * with the software raster. The raster may still hold 3D primitives, so code that touches or shows
 * the pixels flushes it first; otherwise the world would land on top of what was drawn later.
 * Rectangles, lines and pictures are recorded before any clipping or early return, so the recorder
 * shows what was asked for, not what became visible. A frame runs from BeginFrame through the
 * drawing calls and DrawPrints to Present.
 */
#include "engine/VLRender.h"

#include "engine/CVLFont.h"
#include "engine/VLDisplayWatch.h"
#include "engine/VLBandWorkers.h"
#include "engine/VLDepthFormat.h"
#include "engine/VLPixel.h"
#include "platform/LogSink.h"
#include "platform/Path.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

namespace Vexlor {

VLRender g_Render;

namespace {

constexpr int kSystemFontSize = 12;
constexpr uint32_t kPrintColour = 0xffffffff;

// The alpha byte is dropped here, so a caller that wants blending has to apply it separately, as
// _Fill does.
uint32_t MapColour(const SDL_Surface* surface, uint32_t argb)
{
    return SDL_MapRGB(surface->format, uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb));
}

bool EnsureFolder(const char* folder)
{
    if (platform::IsDirectory(folder) || platform::MakeDirectory(folder))
        return true;
    platform::LogLine("engine", "folder [%s] cannot be made; no screenshot is written\n", folder);
    return false;
}

// Cuts the line to the screen (Liang-Barsky), so that a line running far off
// screen costs no more than its visible part. False when nothing is visible.
bool ClipLine(int width, int height, int& x1, int& y1, int& x2, int& y2)
{
    // Taken in double because the difference of two far-apart ints could overflow.
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(x1), double(width - 1) - x1, double(y1), double(height - 1) - y1};
    // Each pass tests one screen edge: a negative p means the line enters there and raises t0, a
    // positive p means it leaves and lowers t1. On a screen 100 wide, a level line from x -50 to
    // 150 has t0 = 50/200 = 0.25 and t1 = 149/200 = 0.745, which gives x 0 to 99. A p of zero runs
    // parallel to the edge, so only its side matters.
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both ends are computed from the original start, which the next lines overwrite.
    const double ox = x1;
    const double oy = y1;
    x1 = int(std::lround(ox + t0 * dx));
    y1 = int(std::lround(oy + t0 * dy));
    x2 = int(std::lround(ox + t1 * dx));
    y2 = int(std::lround(oy + t1 * dy));
    return true;
}

// SDL_Rect holds 16-bit positions; an x of 40000 would wrap to -25536 and could bring an
// off-screen surface into view.
bool FitsRect(int x, int y) { return x >= INT16_MIN && x <= INT16_MAX && y >= INT16_MIN && y <= INT16_MAX; }

// A picture file is whole when it holds as many bytes as its header says.
bool IsWholeBmp(const std::string& path)
{
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    uint8_t head[6] = {};
    if (!in || std::fread(head, 1, sizeof(head), in.get()) != sizeof(head) || std::fseek(in.get(), 0, SEEK_END) != 0)
        return false;
    // The size is stored low byte first: 36 10 00 00 in hex is 0x1036, or 4150 bytes. The last
    // byte is widened to unsigned before the shift, since shifting it as an int could reach the
    // sign bit. ftell gives the file's length because of the seek to the end above.
    const long declared = static_cast<long>(head[2] | head[3] << 8 | head[4] << 16 | static_cast<uint32_t>(head[5]) << 24);
    return head[0] == 'B' && head[1] == 'M' && std::ftell(in.get()) == declared;
}

} // namespace

VLRender::VLRender()
{
    m_interfaceMgr.SetDeviceObject(&m_device);
    SetDirectLightDir(1.0f, 1.0f, -1.0f);
    SetDirectLightColor(1.0f, 1.0f, 1.0f, 1.0f);
}

VLRender::~VLRender() = default;

bool VLRender::OpenScreen(int width, int height, int depth, bool fullScreen)
{
    // A new mode frees the old screen.
    m_raster.Flush();
    const uint32_t flags = SDL_SWSURFACE | (fullScreen ? SDL_FULLSCREEN : 0);
    SDL_Surface* screen = SDL_SetVideoMode(width, height, depth, flags);
    if (!screen) {
        platform::LogLine("engine", "video mode %dx%dx%d%s cannot be set: %s\n", width, height, depth,
                          fullScreen ? " full screen" : "", SDL_GetError());
        return false;
    }
    m_screen = screen;
    WatchWindowDisplay();
    // Read back from the surface, so that clipping follows the pixels that really exist.
    m_width = screen->w;
    m_height = screen->h;
    m_depth = depth;
    m_fullScreen = fullScreen;
    // The scratch surface has the old screen's pixel format, and _Fill checks only its size before
    // using it again.
    m_scratch.reset();
    m_raster.SetTarget(screen);
    // The world is drawn on every core the process may use.
    if (!m_workersChosen) {
        // Done for the first screen only, so a worker count set later through GetRaster survives a
        // mode change.
        m_raster.SetWorkers(VLBandWorkers::AvailableCores());
        m_workersChosen = true;
    }
    if (!m_systemFont) {
        m_systemFont = std::make_unique<CVLFont>();
        // A missing font does not fail the opening: the pointer goes back to null, DrawPrints then
        // draws nothing, and the next OpenScreen tries again.
        if (!m_systemFont->CreateFont(this, "", kSystemFontSize, 3, 0))
            m_systemFont.reset();
    }
    return true;
}

// m_depth is kept, so a later ToggleFullScreen still has a depth to open with, while the zero
// width tells it that there is no old mode to return to.
void VLRender::CloseScreen()
{
    m_systemFont.reset();
    m_scratch.reset();
    m_prints.clear();
    m_recorder.Clear();
    m_lines.clear();
    m_raster.SetTarget(nullptr);
    m_screen = nullptr;
    m_width = m_height = 0;
    m_fullScreen = false;
}

bool VLRender::ToggleFullScreen(int width, int height, int format, bool fullScreen)
{
    SetLastDepthFormat(format);
    const int oldWidth = m_width;
    const int oldHeight = m_height;
    const bool oldFull = m_fullScreen;
    if (OpenScreen(width, height, m_depth, fullScreen))
        return true;
    if (oldWidth > 0 && !OpenScreen(oldWidth, oldHeight, m_depth, oldFull))
        platform::LogLine("engine", "the previous video mode cannot be set again either\n");
    return false;
}

bool VLRender::CaptureScreen()
{
    if (!EnsureFolder("screenshot"))
        return false;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[96];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become "202401". The running count
    // keeps two pictures taken within one second apart.
    std::snprintf(name, sizeof(name), "screenshot/%04d%02d%02d-%02d%02d%02d-%u.bmp", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ++m_shotCount);
    return _SaveBmp(name);
}

bool VLRender::CaptureScreen(const char* file)
{
    if (!file || !*file) {
        platform::LogLine("engine", "CaptureScreen: no file name given; nothing written\n");
        return false;
    }
    return _SaveBmp(file);
}

bool VLRender::_SaveBmp(const std::string& file)
{
    if (!m_screen) {
        platform::LogLine("engine", "screenshot [%s]: there is no screen yet\n", file.c_str());
        return false;
    }
    // Written beside its name and given the name only when whole: a full
    // disk would otherwise leave a cut picture behind.
    const std::string path = platform::ResolvePath(file);
    const std::string partial = path + ".part";
    SDL_RWops* rw = SDL_RWFromFile(partial.c_str(), "wb");
    if (!rw) {
        platform::LogLine("engine", "screenshot [%s] cannot be created\n", file.c_str());
        return false;
    }
    m_raster.Flush();
    // The last argument makes SDL close the stream, so the file is complete on disk before
    // IsWholeBmp opens it. The rename comes last in the test below and is reached only by a
    // picture whose length matched.
    const bool saved = SDL_SaveBMP_RW(m_screen, rw, 1) == 0;
    if (!saved || !IsWholeBmp(partial) || std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        platform::LogLine("engine", "screenshot [%s] cannot be written whole (%s); nothing is kept\n", file.c_str(),
                          saved ? "the disk may be full" : SDL_GetError());
        return false;
    }
    return true;
}


void VLRender::EnablePrint(int style, int enable)
{
    if (style >= 0 && style < kPrintStyles)
        m_printEnabled[style] = enable != 0;
}

void VLRender::Print(int style, int x, int y, const char* format, ...)
{
    // The style switch is tested only here; a print already queued is still drawn if its style is
    // disabled afterwards.
    if (style < 0 || style >= kPrintStyles || !m_printEnabled[style] || !format)
        return;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_prints.push_back(PrintLine{style, x, y, text});
}

void VLRender::ClearPrint(int style)
{
    std::erase_if(m_prints, [style](const PrintLine& line) { return line.style == style; });
}

// x2 and y2 lie just outside the area: (0, 0, 10, 1) fills ten pixels.
void VLRender::FillRect(int x1, int y1, int x2, int y2, uint32_t argb)
{
    m_recorder.Add(VLDrawCall{VLDrawKind::FillRect, x1, y1, x2, y2, argb, {}});
    _Fill(x1, y1, x2, y2, argb);
}

void VLRender::FrameRect(int x1, int y1, int x2, int y2, uint32_t argb)
{
    m_recorder.Add(VLDrawCall{VLDrawKind::FrameRect, x1, y1, x2, y2, argb, {}});
    if (x2 <= x1 || y2 <= y1)
        return;
    // The four strips do not overlap, so a translucent colour is blended once at the corners too.
    // For (0, 0, 4, 3) the top and bottom rows take four pixels each and the sides one each. The
    // two tests keep a frame one pixel high or wide from drawing the same strip twice.
    _Fill(x1, y1, x2, y1 + 1, argb);
    if (y2 - 1 > y1)
        _Fill(x1, y2 - 1, x2, y2, argb);
    _Fill(x1, y1 + 1, x1 + 1, y2 - 1, argb);
    if (x2 - 1 > x1)
        _Fill(x2 - 1, y1 + 1, x2, y2 - 1, argb);
}

void VLRender::DrawLine(int x1, int y1, int x2, int y2, uint32_t argb)
{
    m_recorder.Add(VLDrawCall{VLDrawKind::Line, x1, y1, x2, y2, argb, {}});
    // ClipLine changes the end points in place, so it has to come after the recording. Alpha
    // decides only whether the line is drawn, not how strongly.
    if (!m_screen || (argb >> 24) == 0 || !ClipLine(m_width, m_height, x1, y1, x2, y2))
        return;
    m_raster.Flush();
    if (SDL_MUSTLOCK(m_screen) && SDL_LockSurface(m_screen) != 0)
        return;
    const uint32_t pixel = MapColour(m_screen, argb);
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // Bresenham's method with dy held negative; one pass may step in x, in y or in both. From (0,
    // 0) to (3, 1) the error starts at 2 and the pixels are (0, 0), (1, 0), (2, 1) and (3, 1),
    // both ends included.
    int error = dx + dy;
    for (int x = x1, y = y1;;) {
        _PutPixel(x, y, pixel);
        if (x == x2 && y == y2)
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    if (SDL_MUSTLOCK(m_screen))
        SDL_UnlockSurface(m_screen);
}

void VLRender::DrawPicture(const VLPicture& picture, int x, int y)
{
    // The record copies the file name: only while recording.
    if (m_recorder.IsEnabled())
        m_recorder.Add(VLDrawCall{VLDrawKind::Picture, x, y, x + picture.GetWidth(), y + picture.GetHeight(),
                                  0xffffffff, picture.GetFile()});
    if (picture.IsLoaded())
        BlitSurface(picture.GetSurface(), x, y);
}

void VLRender::BlitSurface(SDL_Surface* surface, int x, int y)
{
    if (!m_screen || !surface || !FitsRect(x, y))
        return;
    const ui::UIClipRect area = GetDrawArea();
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    m_raster.Flush();
    SDL_Rect clip = {int16_t(area.left), int16_t(area.top), uint16_t(area.right - area.left),
                     uint16_t(area.bottom - area.top)};
    SDL_SetClipRect(m_screen, &clip);
    SDL_Rect at = {int16_t(x), int16_t(y), 0, 0};
    SDL_BlitSurface(surface, nullptr, m_screen, &at);
    // The clip rectangle belongs to the screen surface and would also cut later fills, so it is
    // set back to the whole screen.
    SDL_SetClipRect(m_screen, nullptr);
}

ui::UIClipRect VLRender::GetDrawArea() const
{
    ui::UIClipRect area{0, 0, m_screen ? m_width : 0, m_screen ? m_height : 0};
    const ui::UIClip& clip = ui::UIClip::Instance();
    if (clip.GetClipState()) {
        const ui::UIClipRect& r = clip.GetClipRect();
        area.left = std::max(area.left, r.left);
        area.top = std::max(area.top, r.top);
        area.right = std::min(area.right, r.right);
        area.bottom = std::min(area.bottom, r.bottom);
    }
    // The result can be inverted when the two do not meet: a clip from 900 to 1000 on a screen 800
    // wide gives left 900 and right 800. Callers must test for this before computing a width.
    return area;
}

void VLRender::BeginFrame()
{
    m_lastFrameDraws = m_device.TakeDrawCount();
    // Emptied here and not in Present, so a frame's calls can still be read after it is shown.
    m_recorder.Clear();
    if (m_screen && m_clearTarget)
        m_raster.BeginKeptLayers(m_background);
    else
        m_raster.ClearDepth();
}

void VLRender::EndKeptLayers()
{
    if (m_raster.EndKeptLayers())
        m_recorder.Add(VLDrawCall{VLDrawKind::KeptLayers, 0, 0, m_width, m_height, 0xffffffff, {}});
}

void VLRender::EndKeptOverlay()
{
    const int rows = m_raster.EndKeptOverlay();
    // The bottom value here is the number of rows put back, not a position on the screen.
    if (rows > 0)
        m_recorder.Add(VLDrawCall{VLDrawKind::KeptOverlay, 0, 0, m_width, rows, 0xffffffff, {}});
}

void VLRender::Present()
{
    if (!m_screen)
        return;
    m_raster.Flush();
    SDL_Flip(m_screen);
    _CountFrame();
}

void VLRender::DrawPrints()
{
    if (m_systemFont)
        for (const PrintLine& line : m_prints)
            m_systemFont->DrawText(line.text.c_str(), line.x, line.y, kPrintColour);
    // Cleared even without a font, or the queue would grow with each frame.
    m_prints.clear();
}

// Opaque colours fill directly; a translucent one is filled into a scratch
// surface of the screen's format and blended over with the surface alpha.
void VLRender::_Fill(int x1, int y1, int x2, int y2, uint32_t argb)
{
    const uint8_t alpha = uint8_t(argb >> 24);
    if (!m_screen || alpha == 0 || x2 <= x1 || y2 <= y1)
        return;
    // Cutting to the screen comes before the narrowing to SDL's 16-bit fields, so a far-off
    // coordinate cannot wrap: x from -5 to 20 becomes left 0, width 20.
    const int left = std::max(x1, 0);
    const int top = std::max(y1, 0);
    const int right = std::min(x2, m_width);
    const int bottom = std::min(y2, m_height);
    if (right <= left || bottom <= top)
        return;
    m_raster.Flush();
    SDL_Rect area = {int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
    if (alpha == 0xff) {
        SDL_FillRect(m_screen, &area, MapColour(m_screen, argb));
        return;
    }
    if (!m_scratch || m_scratch->w < area.w || m_scratch->h < area.h) {
        const SDL_PixelFormat* f = m_screen->format;
        // Made as large as the screen rather than the area, so one surface serves later fills of
        // any size until the mode changes.
        m_scratch.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, m_width, m_height, f->BitsPerPixel, f->Rmask, f->Gmask,
                                             f->Bmask, 0));
        if (!m_scratch)
            return;
    }
    SDL_Rect part = {0, 0, area.w, area.h};
    SDL_FillRect(m_scratch.get(), &part, MapColour(m_scratch.get(), argb));
    // Set for each fill, because the shared surface still carries the alpha of the previous one.
    SDL_SetAlpha(m_scratch.get(), SDL_SRCALPHA, alpha);
    SDL_BlitSurface(m_scratch.get(), &part, m_screen, &area);
}

void VLRender::_PutPixel(int x, int y, uint32_t pixel)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    // Rows are pitch bytes apart, which may exceed width times pixel size: with a pitch of 3200
    // and 4-byte pixels, (2, 1) lies at byte 3208. The caller must have locked the surface if it
    // needs locking, and pixel must already be in the screen's format.
    uint8_t* at = static_cast<uint8_t*>(m_screen->pixels) + y * m_screen->pitch + x * m_screen->format->BytesPerPixel;
    WritePixel(at, m_screen->format->BytesPerPixel, pixel);
}

} // namespace Vexlor
