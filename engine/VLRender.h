#pragma once
// The renderer: one software screen (an SDL surface) on which the program
// draws filled and outlined rectangles, lines, pictures and text, plus the
// view settings, debug prints and screenshots the game asks of it.
// The 3D view settings are kept for the world's own drawing; nothing here
// projects or draws 3D.
//
// Every draw call can be recorded (GetRecorder) so that tests assert what a
// frame drew. Colours are ARGB; alpha 0 draws nothing but is still recorded.
// Main thread only.
#include "engine/VLDrawRecorder.h"
#include "engine/VLInterfaceMgr.h"
#include "engine/VLMath.h"
#include "engine/VLPicture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace Vexlor {

class CVLFont;

// Device-creation adjustments handed over before the screen opens. The
// software screen has no multisampling; the value is kept as given.
struct VLD3DCreateParamAdjustInfo {
    uint32_t multiSampleType = 0;
};

class VLRender {
public:
    static constexpr int kPrintStyles = 8;

    VLRender();
    ~VLRender();
    VLRender(const VLRender&) = delete;
    VLRender& operator=(const VLRender&) = delete;

    // Sets the video mode (the video subsystem must be up). depth is 16 or 32.
    [[nodiscard]] bool OpenScreen(int width, int height, int depth, bool fullScreen);
    // Frees what the renderer made; the screen itself belongs to SDL.
    void CloseScreen();
    bool HasScreen() const { return m_screen != nullptr; }
    SDL_Surface* GetScreen() const { return m_screen; }

    void SetD3DCreateParamAdjustInfo(const VLD3DCreateParamAdjustInfo& info) { m_adjust = info; }
    const VLD3DCreateParamAdjustInfo& GetD3DCreateParamAdjustInfo() const { return m_adjust; }
    void SetBackgroundColor(uint32_t argb) { m_background = argb; }
    uint32_t GetBackgroundColor() const { return m_background; }

    // Sets a new mode; on failure the old mode is set again and false returned.
    // format names the depth-buffer format the caller wanted; it has no
    // meaning for a software screen.
    bool ToggleFullScreen(int width, int height, int format, bool fullScreen);
    int GetScrWidth() const { return m_width; }
    int GetScrHeight() const { return m_height; }
    bool IsFullScreen() const { return m_fullScreen; }

    void SetWorldViewFOV(float radians) { m_fov = radians; }
    float GetWorldViewFOV() const { return m_fov; }
    void LookAt(const VLVector3& eye, const VLVector3& target, int view);
    const VLVector3& GetEye() const { return m_eye; }
    const VLVector3& GetLookTarget() const { return m_target; }
    // View 1 is the world, 3 the GUI.
    void SetCurrentView(int view, int flag);
    int GetCurrentView() const { return m_currentView; }

    // Writes the frame as a BMP named after the date and time into the
    // folder "screenshot" (made when missing).
    bool CaptureScreen();
    bool CaptureScreen(const char* file);
    // While on, every presented frame is also written as a numbered BMP into
    // "screenshot/avi".
    void EnableCaptureAVI(bool on) { m_captureAvi = on; }
    bool IsEnableCaptureAVI() const { return m_captureAvi; }

    // Debug texts: a print of an enabled style is drawn over the next frame
    // at its point, then dropped.
    void EnablePrint(int style, int enable);
    void Print(int style, int x, int y, const char* format, ...) __attribute__((format(printf, 5, 6)));
    // FIXME: 3D lines wait for the world's drawing; no line is queued yet.
    void RenderAllLines() {}

    VLInterfaceMgr* GetInterfaceMgr() { return &m_interfaceMgr; }

    void FillRect(int x1, int y1, int x2, int y2, uint32_t argb);
    void FrameRect(int x1, int y1, int x2, int y2, uint32_t argb);
    void DrawLine(int x1, int y1, int x2, int y2, uint32_t argb);
    void DrawPicture(const VLPicture& picture, int x, int y);
    // Blits an already made surface (the fonts' rendered texts); records nothing.
    void BlitSurface(SDL_Surface* surface, int x, int y);

    VLDrawRecorder& GetRecorder() { return m_recorder; }
    // The engine's own font (console, prints, message boxes); null while
    // there is no screen or the font file is missing.
    CVLFont* GetSystemFont() { return m_systemFont.get(); }

    // A frame: BeginFrame empties the recorder and clears to the background
    // colour; DrawPrints draws the pending prints; Present shows the frame.
    void BeginFrame();
    void DrawPrints();
    void Present();

private:
    void _Fill(int x1, int y1, int x2, int y2, uint32_t argb);
    void _PutPixel(int x, int y, uint32_t pixel);
    bool _SaveBmp(const std::string& file);

    SDL_Surface* m_screen = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 32;
    bool m_fullScreen = false;
    uint32_t m_background = 0xff000000;
    VLD3DCreateParamAdjustInfo m_adjust;
    float m_fov = 0.785398f;
    VLVector3 m_eye;
    VLVector3 m_target;
    int m_currentView = 1;
    bool m_captureAvi = false;
    uint32_t m_aviFrame = 0;
    uint32_t m_shotCount = 0;

    struct PrintLine {
        int style;
        int x;
        int y;
        std::string text;
    };
    bool m_printEnabled[kPrintStyles] = {};
    std::vector<PrintLine> m_prints;

    VLDrawRecorder m_recorder;
    VLInterfaceMgr m_interfaceMgr;
    VLSurfacePtr m_scratch;
    std::unique_ptr<CVLFont> m_systemFont;
};

extern VLRender g_Render;

} // namespace Vexlor
