#pragma once
// The renderer: one software screen (an SDL surface) on which the program
// draws filled and outlined rectangles, lines, pictures and text, plus the
// view settings, debug prints and screenshots the game asks of it.
// The 3D world draws on the same screen through the device (GetDevice) and
// the software raster, seen through the current view (VLRender_World.cpp).
//
// Every draw call can be recorded (GetRecorder) so that tests assert what a
// frame drew. Colours are ARGB; alpha 0 draws nothing but is still recorded.
// Main thread only.
#include "engine/UIClip.h"
#include "engine/VLDevice.h"
#include "engine/VLDrawRecorder.h"
#include "engine/VLInterfaceMgr.h"
#include "engine/VLMath.h"
#include "engine/VLPicture.h"
#include "engine/VLSoftRaster.h"
#include "engine/VLViewVolume.h"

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
    // The screen with every 3D primitive given so far drawn on it.
    SDL_Surface* GetScreen()
    {
        m_raster.Flush();
        return m_screen;
    }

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

    // The 3D world's views (1 the world, 3 the GUI's models), each with its
    // own camera. The current view gives the device its view transform (a
    // left-handed look-at with z up) and its projection: the field of view
    // (vertical, radians) over the screen's aspect, between kNearPlane and
    // kFarPlane metres. Both are made again by SetCurrentView and by a
    // LookAt on the current view; a LookAt on another view waits for it.
    static constexpr int kViews = 4;
    static constexpr float kNearPlane = 1.0f;
    static constexpr float kFarPlane = 2000.0f;
    void SetWorldViewFOV(float radians) { m_fov = radians; }
    float GetWorldViewFOV() const { return m_fov; }
    // A scene may fix the aspect (width over height; 0 or less: the
    // screen's) and the clip planes (metres, 0 < near < far; others are
    // refused with a log line). Like the field of view they count from the
    // next SetCurrentView or LookAt on the current view.
    void SetWorldViewAspect(float aspect) { m_aspect = aspect; }
    float GetWorldViewAspect() const { return m_aspect; }
    void SetClipPlanes(float nearPlane, float farPlane);
    float GetNearPlane() const { return m_near; }
    float GetFarPlane() const { return m_far; }
    void LookAt(const VLVector3& eye, const VLVector3& target, int view);
    const VLVector3& GetEye() const { return m_views[m_currentView].eye; }
    const VLVector3& GetLookTarget() const { return m_views[m_currentView].target; }
    // flag is accepted as callers pass it. A view outside 0..kViews-1 is
    // refused with a log line.
    void SetCurrentView(int view, int flag);
    int GetCurrentView() const { return m_currentView; }

    IDirect3DDevice8* GetDevice() { return &m_device; }
    VLSoftRaster& GetRaster() { return m_raster; }
    // The device's states and transforms. The device keeps no cache of its
    // own, so the forced form sets the state like the plain one.
    void SetRenderState(uint32_t state, uint32_t value) { m_device.SetRenderState(state, value); }
    void SetRenderStateForced(uint32_t state, uint32_t value) { m_device.SetRenderState(state, value); }
    void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
    {
        m_device.SetTextureStageState(stage, type, value);
    }
    void SetTexture(uint32_t stage, IDirect3DBaseTexture8* texture) { m_device.SetTexture(stage, texture); }
    void SetVertexShader(uint32_t fvf) { m_device.SetVertexShader(fvf); }
    // Depth test and depth write together.
    void EnableZBuffer(bool on);
    void EnableAlpha(bool on) { m_device.SetRenderState(D3DRS_ALPHABLENDENABLE, on); }
    void LightEnable(uint32_t index, bool on) { m_device.LightEnable(index, on); }
    void SetTransformWorld(const D3DXMATRIX& m) { m_device.SetTransform(D3DTS_WORLD, &m); }
    void SetTransformView(const D3DXMATRIX& m) { m_device.SetTransform(D3DTS_VIEW, &m); }
    // The view transform the device holds now, kept by a caller that draws
    // through a camera of its own and sets the world's view back after.
    D3DXMATRIX GetWorldViewMatrix() const
    {
        D3DXMATRIX view;
        m_device.GetTransform(D3DTS_VIEW, &view);
        return view;
    }
    void SetTransformProj(const D3DXMATRIX& m) { m_device.SetTransform(D3DTS_PROJECTION, &m); }

    // The directional light of the world: the terrain's light, and device
    // light 0 (which the scenes switch on for their models). It starts
    // white along (1, 1, -1).
    void SetDirectLightDir(float x, float y, float z);
    void SetDirectLightColor(float r, float g, float b, float a);
    const D3DLIGHT8& GetDirectLight() const { return m_directLight; }

    // Through the current view and projection: the pixel a point in metres
    // falls on (false when it lies behind the eye), and the ray through a
    // pixel's centre, starting on the near plane.
    bool WorldToScreen(float x, float y, float z, int* screenX, int* screenY) const;
    void GetPickRayVector(int screenX, int screenY, D3DXVECTOR3* origin, D3DXVECTOR3* direction) const;
    // The current view volume (see VLViewVolume.h).
    const VLCullInfo& GetCullInfo();
    // Frames shown per second, measured over the last second of the
    // platform tick.
    int GetFPS() const { return m_fps; }

    // Lines in metres, queued until RenderAllLines draws them over the
    // world (depth-tested) and records them.
    void AddLine(const VLVector3& from, const VLVector3& to, uint32_t argb);
    void RenderAllLines();

    // Writes the frame as a BMP named after the date and time into the
    // folder "screenshot" (made when missing).
    bool CaptureScreen();
    bool CaptureScreen(const char* file);
    // The video capture switch. It is kept as state only: no video is
    // written.
    void EnableCaptureAVI(bool on) { m_captureAvi = on; }
    bool IsEnableCaptureAVI() const { return m_captureAvi; }

    // Debug texts: a print of an enabled style is drawn over the next frame
    // at its point, then dropped. Styles 0 and 1, the developer's plain and
    // statistics texts, are on from the start.
    struct PrintLine {
        int style;
        int x;
        int y;
        std::string text;
    };
    void EnablePrint(int style, int enable);
    void Print(int style, int x, int y, const char* format, ...) __attribute__((format(printf, 5, 6)));
    // Drops the waiting prints of one style.
    void ClearPrint(int style);
    // The prints waiting for the next DrawPrints.
    const std::vector<PrintLine>& GetPrints() const { return m_prints; }

    VLInterfaceMgr* GetInterfaceMgr() { return &m_interfaceMgr; }

    void FillRect(int x1, int y1, int x2, int y2, uint32_t argb);
    void FrameRect(int x1, int y1, int x2, int y2, uint32_t argb);
    void DrawLine(int x1, int y1, int x2, int y2, uint32_t argb);
    void DrawPicture(const VLPicture& picture, int x, int y);
    // Blits an already made surface (the fonts' rendered texts) inside the
    // GUI clip rectangle when that is on (ui::UIClip); records nothing.
    void BlitSurface(SDL_Surface* surface, int x, int y);
    // The pixels drawing may touch: the screen, cut to the GUI clip rectangle
    // while that is on. Empty (right <= left or bottom <= top) without a screen.
    ui::UIClipRect GetDrawArea() const;

    VLDrawRecorder& GetRecorder() { return m_recorder; }
    // The engine's own font (console, prints, message boxes); null while
    // there is no screen or the font file is missing.
    CVLFont* GetSystemFont() { return m_systemFont.get(); }

    // A frame: BeginFrame empties the recorder and clears to the background
    // colour and the depth buffer to the far plane; DrawPrints draws the
    // pending prints; Present shows the frame.
    void BeginFrame();
    // Off: BeginFrame leaves the last frame's pixels (the depth buffer is
    // still cleared). On from the start.
    void EnableClearTarget(int on) { m_clearTarget = on != 0; }
    bool IsClearTarget() const { return m_clearTarget; }
    // The end of the layers a cleared frame draws first that mostly stay
    // the same from frame to frame (the terrain and the opaque scene
    // objects): when the 3D primitives given since BeginFrame are those of
    // the last frame, their pixels and depths are put back instead of drawn
    // again (VLSoftRaster::BeginKeptLayers), and that is recorded
    // (VLDrawKind::KeptLayers). Nothing when it comes a second time in a
    // frame.
    void EndKeptLayers();
    // Around a layer drawn over the kept ones that mostly stays the same
    // too (the sea): the columns of each row nothing else drew into since
    // EndKeptLayers are put back as it left them last time instead of drawn
    // again (VLSoftRaster::BeginKeptOverlay), and that is recorded
    // (VLDrawKind::KeptOverlay).
    void BeginKeptOverlay() { m_raster.BeginKeptOverlay(); }
    void EndKeptOverlay();
    void DrawPrints();
    void Present();
    // The device's draw calls of the last whole frame, taken as the next
    // frame begins.
    uint32_t GetLastFrameDrawCount() const { return m_lastFrameDraws; }

private:
    void _Fill(int x1, int y1, int x2, int y2, uint32_t argb);
    void _PutPixel(int x, int y, uint32_t pixel);
    bool _SaveBmp(const std::string& file);
    void _ApplyView();
    void _CountFrame();

    SDL_Surface* m_screen = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_depth = 32;
    bool m_fullScreen = false;
    uint32_t m_background = 0xff000000;
    bool m_clearTarget = true;
    VLD3DCreateParamAdjustInfo m_adjust;
    float m_fov = 0.785398f;
    float m_aspect = 0.0f;
    float m_near = kNearPlane;
    float m_far = kFarPlane;
    struct ViewCamera {
        VLVector3 eye;
        VLVector3 target;
    };
    ViewCamera m_views[kViews];
    int m_currentView = 1;
    bool m_captureAvi = false;
    uint32_t m_shotCount = 0;
    uint32_t m_lastFrameDraws = 0;
    bool m_workersChosen = false;

    bool m_printEnabled[kPrintStyles] = {true, true};
    std::vector<PrintLine> m_prints;

    VLDrawRecorder m_recorder;
    VLInterfaceMgr m_interfaceMgr;
    VLSoftRaster m_raster;
    IDirect3DDevice8 m_device{m_raster, m_recorder};
    D3DLIGHT8 m_directLight;
    VLCullInfo m_cullInfo;
    D3DXMATRIX m_cullViewProj;
    bool m_cullValid = false;
    struct QueuedLine {
        VLVector3 from;
        VLVector3 to;
        uint32_t argb;
    };
    std::vector<QueuedLine> m_lines;
    uint32_t m_fpsStart = 0;
    int m_fpsFrames = 0;
    int m_fps = 0;
    VLSurfacePtr m_scratch;
    std::unique_ptr<CVLFont> m_systemFont;
};

extern VLRender g_Render;

} // namespace Vexlor
