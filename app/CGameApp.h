#pragma once
// The game's application object. The engine owns the window, the device and
// the input and calls back through the virtual operations; CGameApp builds
// every subsystem in _Init, advances them in FrameMove, draws them in Render,
// and tears them down in Release and End. One instance, g_pGameApp, made by
// the entry function. Main thread only.
#include "app/AppScene.h"
#include "engine/CVLFont.h"
#include "engine/VLGameApp.h"
#include "scene/C3DCursorMgr.h"
#include "scene/CGameScript.h"

#include <cstdint>
#include <memory>

class CGameScene;
struct SceneDesc;

class CGameApp : public Vexlor::VLGameApp {
public:
    static constexpr int kFrameStats = 8;
    static constexpr uint32_t kCenterTextMs = 3000;

    CGameApp();
    ~CGameApp() override;

    // Every way of quitting ends here: a change to false runs the window's
    // WM_DESTROY work (logout, disconnect, quit message) once.
    void SetIsRun(bool run);
    bool IsRun() const { return m_bIsRun; }
    bool IsInit() const { return m_bInit; }

    int MainLoop();
    void StepFrame();
    void RefreshFrames();
    void SetFrameRate(int rate);

    void FrameMove(uint32_t tick) override;
    void Render() override;
    void End() override;
    void LG_Config(const LGInfo& info) override;

    // The window message handler the window procedure calls first.
    bool MsgProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam);

    // Background music by music-table id: 0 the next piece of the table, a
    // missing or empty record silence. The current piece fades out one volume
    // step per frame, then the new one starts and fades in. Nothing while
    // sound is not valid.
    void PlayBkgMusic(int id);
    // Plays the music-table record of the id when it is a sound effect, at
    // the effect volume; nothing for -1.
    void PlaySound(int id);
    // 0.0..1.0 of the mixer's full volume; other values change nothing.
    static void SetMusicVolume(float volume);
    static int GetMaxMusicLevel() { return s_nMaxMusicLevel; }
    static float GetSoundVolume() { return s_fSoundVolume; }
    int GetMusicState() const { return m_nMusicState; }
    int GetMusicLevel() const { return m_nMusicLevel; }
    const char* GetPendingMusic() const { return m_szPendingMusic; }

    // The centre text shows for kCenterTextMs, fading out.
    void ShowCenterText(const char* text);
    uint8_t GetCenterTextAlpha(uint32_t now) const;

    void EnableCameraFollow(bool on) { m_bCameraFollow = on; }
    bool IsCameraFollow() const { return m_bCameraFollow; }

    Vexlor::CVLFont& GetSmallFont() { return m_smallFont; }
    Vexlor::CVLFont& GetLargeFont() { return m_largeFont; }
    uint32_t GetFrameStat(int index) const { return index >= 0 && index < kFrameStats ? m_dwFrameStats[index] : 0; }

    int GetLoadingCount() const { return m_nLoadingCount; }
    void SetLoadingCount(int frames) { m_nLoadingCount = frames; }
    bool IsInputReady() const { return m_bInputReady; }
    void SetInputReady(bool ready) { m_bInputReady = ready; }

    // Runs the scene script of a scene kind (0 login, 1 world, 2 character
    // selection, 3 character creation), which builds the scene and makes it
    // current; any other kind does nothing.
    static void LoadSceneScript(int kind);
    // A new scene of the descriptor's kind, not yet current; null for a null
    // descriptor or a kind outside 0..3. It belongs to whoever makes it current.
    CGameScene* CreateScene(const SceneDesc* desc);
    // Makes the scene current; the old one is deleted when asked and another object.
    bool GotoScene(CGameScene* scene, bool deleteOld, bool showLoading);
    CGameScript* GetLuaCaller() { return &m_Script; }
    // The two 3D ground cursors, bound to the current scene by its _Init.
    C3DCursorMgr* GetCursor3D() { return &m_Cursor3D; }
    // Whether the scene may take this frame's mouse: the GUI did not take it.
    bool IsSceneMouseFree() const { return m_bSceneMouseFree; }
    // Whether the mouse button (0 left, 1 right, 2 middle) has been held for
    // more than 12 frames: held buttons repeat.
    bool IsMouseContinue(int button) const;

    static CAppScene* GetCurScene() { return s_pCurScene.get(); }
    static void SetCurScene(std::unique_ptr<CAppScene> scene) { s_pCurScene = std::move(scene); }
    static uint32_t GetCurTick() { return s_dwCurTick; }
    static void SetCurTick(uint32_t tick) { s_dwCurTick = tick; }
    static bool IsSoundValid() { return s_bSoundValid; }

protected:
    bool _Init() override;
    void Release() override;
    void InputFrame(uint32_t mouseKeyBits) override;
    bool OnMouseWheel(int delta) override;
    bool OnMouseUp(int button) override;
    bool OnMouseHold(int button) override;

private:
    bool _InitFail(int textId);
    void _SetCaptionText();
    void _FrameMoveMusic();
    void _RunFrame(uint32_t tick);
    void _DispatchPendingMessages();
    void _RenderCenterText();
    void _MsgProcGui(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam);
    void _ReleaseScene();

    uint8_t m_bChaPhotoBatch = 0;
    uint32_t m_dwFrameStats[kFrameStats] = {};
    bool m_bCameraFollow = false;
    bool m_bDebugKeys = false;
    int m_nLoadingCount = 1;
    bool m_bIsRun = false;
    CGameScript m_Script;
    C3DCursorMgr m_Cursor3D;
    bool m_bShowTipList = false;
    bool m_bInit = false;
    bool m_bInputReady = true;
    bool m_bSceneMouseFree = true;
    int m_nMouseHold[3] = {};
    Vexlor::CVLFont m_smallFont;
    Vexlor::CVLFont m_largeFont;
    char m_szCenterText[128] = {};
    uint32_t m_dwCenterTextEnd = 0;
    int m_nMusicState = 0;
    int m_nMusicLevel = 1;
    char m_szPendingMusic[256] = {};

    static std::unique_ptr<CAppScene> s_pCurScene;
    static uint32_t s_dwCurTick;
    static bool s_bSoundValid;
    static int s_nMaxMusicLevel;
    static int s_nNextMusic;
    static float s_fSoundVolume;

    friend void SetSoundVolume(float volume);
};

// The sound-effect volume, 0.0..1.0 of the mixer's full volume; other values
// change nothing.
void SetSoundVolume(float volume);

extern CGameApp* g_pGameApp;

// Message numbers of the application's own window messages.
enum AppMessage : uint32_t {
    APP_MSG_STEP_FRAME = 1123,
    APP_MSG_MUSIC_FINISHED = 5120,
    APP_MSG_LUA_PRINT = 5121,
};
