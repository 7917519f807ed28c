#pragma once
// The game's application object. The engine owns the window, the device and
// the input and calls back through the virtual operations; CGameApp builds
// every subsystem in _Init, advances them in FrameMove, draws them in Render,
// and tears them down in Release and End. One instance, g_pGameApp, made by
// the entry function. Main thread only.
#include "app/CCameraCtrl.h"
#include "app/InputScript.h"
#include "engine/CVLFont.h"
#include "engine/VLGameApp.h"
#include "gui/draw/CHintBox.h"
#include "scene/C3DCursorMgr.h"
#include "scene/CGameScript.h"
#include "scene/CMarkerList.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Vexlor {
class CVLResManger;
class VLMap;
} // namespace Vexlor

class CCharacter;
class CGameScene;
class CRenderStateSet;
class NetIF;
struct SceneDesc;

namespace GUI {
class CCompent;
class CForm;
} // namespace GUI

class CGameApp : public Vexlor::VLGameApp {
public:
    // The render statistics of a frame, in milliseconds unless said
    // otherwise, shown by the editor's frame statistics. The scene's own
    // passes fill theirs; what nobody measures yet reads 0.
    enum FrameStat {
        kStatScene,        // S: the scene's whole Render
        kStatGui,          // SU: after the scene through its overlay, the GUI and the cursor
        kStatDebug,        // MM: the minimap
        kStatSceneObj,     // SO
        kStatCha,          // SC
        kStatEffect,       // SE: effects with the engine's effect resources
        kStatTransparent,  // SX
        kStatPath,         // P: the path display
        kStatLoading,      // L: the map's dynamic loading in the scene's frame update
        kStatChaCount,     // CH: characters the scene drew (a count)
        kFrameStats
    };
    static constexpr uint32_t kCenterTextMs = 3000;
    static constexpr uint32_t kNoticeMs = 120000;

    CGameApp();
    ~CGameApp() override;

    // Every way of quitting ends here: a change to false runs the window's
    // WM_DESTROY work (logout, disconnect, quit message) once.
    void SetIsRun(bool run);
    bool IsRun() const { return m_bIsRun; }
    bool IsInit() const { return m_bInit; }

    int MainLoop();
    // The steps of the run option "input:" fed between the main loop's
    // frames; the script also answers the boxes on the screen.
    void SetInputScript(std::unique_ptr<CInputScript> script);
    // The script ended the program on a step that did not come true.
    bool InputScriptFailed() const { return m_pInputScript && m_pInputScript->HasFailed(); }
    void StepFrame();
    void RefreshFrames();
    void SetFrameRate(int rate);

    void FrameMove(uint32_t tick) override;
    void Render() override;
    void End() override;
    void LG_Config(const LGInfo& info) override;

    // The window message handler the window procedure calls first: keys,
    // characters and Alt combinations go to the console, the GUI and the
    // scene; the application's own messages become notices. True for a
    // character the console took (the backquote that opens or closes it
    // among them), which the shared text field must then not insert; false
    // otherwise, and the window procedure goes on as usual.
    bool MsgProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam);
    // The application's own window messages; true when the message was one.
    bool OnUserMsg(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam);
    // Posts one of the application's messages to its window from any
    // thread; a refused post is tried again 50 ms later, 12 attempts in all.
    bool PostAppMessage(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam);
    // Switches the video mode; the GUI, the caption and the scene follow
    // only when the switch succeeded.
    bool SetScreen(int width, int height, int format, bool fullScreen);
    // Whether a mouse button has been held long enough to repeat.
    static bool IsMouseContinue(int button);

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

    // Notices. Each formats its text (at most 255 characters) with printf
    // rules; a text from a table goes in as the argument of a "%s", never as
    // the format.
    static void MsgBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void SysInfo(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The centre text (at most 127 characters) shows for kCenterTextMs,
    // fading out, and goes to the chat box as a notice line.
    void ShowMidText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    uint8_t GetCenterTextAlpha(uint32_t now) const;
    const char* GetCenterText() const { return m_szCenterText; }
    // A developer tip (at most 127 characters), drawn while the tip list shows.
    void AddTipText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void ShowHudText(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The centre text, a line of the "autotest" log, and a frame drawn at once.
    void AutoTestInfo(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The developer's check of the game data against the model, texture and
    // effect files, reported through AutoTestInfo as it goes.
    void AutoTest();
    // Ends the process at once with the exit code, without a logout: the
    // network, script-print and sound threads are stopped and joined, the
    // GUI ended, the scene released and the logs closed first, so the
    // static objects the normal exit destroys meet no running thread, no
    // live GUI and no live scene.
    [[noreturn]] void QuitAtOnce(int code);
    // Ends the game windows' managers and the GUI's forms, fonts and IME box;
    // every way out of the program calls it before the static objects go.
    static void ReleaseGui();
    // The broadcast notice: the text in lines of at most 72 characters in a
    // box at the top of the screen, shown for kNoticeMs. A new notice
    // replaces the one showing.
    void ShowNotice(const char* text, uint32_t colour);
    const GUI::CHintBox& GetNoticeBox() const { return m_NoticeBox; }
    // The connect form over the screen with the wait cursor, or neither.
    void ShowConnecting(bool show);
    void DrawTipList();

    struct TipRecord {
        char szText[128] = {};
        uint32_t dwTick = 0;
        uint8_t btAlpha = 255;
    };
    const std::vector<TipRecord>& GetTips() const { return m_Tips; }
    bool IsShowTipList() const { return m_bShowTipList; }

    CCameraCtrl* GetMainCam() { return m_pMainCam.get(); }
    CMarkerList& GetMarkerList() { return m_MarkerList; }
    void EnableCameraFollow(bool on) { m_bCameraFollow = on; }
    bool IsCameraFollow() const { return m_bCameraFollow; }
    int IsCameraMode() const { return m_bCameraFollow; }
    bool IsDebugKey() const { return m_bDebugKeys; }
    // The statistics flag is the debug-keys flag that Ctrl+F1 flips.
    bool IsShowStatistics() const { return m_bDebugKeys; }
    // Re-centres the camera on the position at once.
    void ResetCamera(const D3DXVECTOR3& pos, bool keepRange);
    // The camera turns back to its default angle.
    void ResetCameraAngle();
    bool IsChaPhotoBatch() const { return m_bChaPhotoBatch != 0; }

    // ---- scene-object models, log files and developer captures ----
    // Registers the model file of every scene-object record with the engine.
    void RegisterModelFiles(Vexlor::CVLResManger* resMgr);
    // Whether "<log folder>/<name>.log" exists; with open it is also shown
    // in the log viewer. A name that is not a plain file name is refused.
    bool OpenLogFile(const char* name, bool open);
    // One step of the character-photo batch, drawn in place of the frame.
    void CaptureChaPhotos();
    int GetChaPhotoType() const { return m_nPhotoType; }
    // One step of the minimap tile capture on the map: 1 when a tile was
    // written.
    int CaptureMinimapTile(Vexlor::VLMap* map);
    // The area the minimap capture walks, from (x, y) metres over columns x
    // rows tiles of 40 metres.
    void SetMinimapShotArea(int x, int y, int columns, int rows);
    // Metres: where the minimap capture stands, starts and ends.
    struct MinimapShotCursor {
        float fCurX = 20.0f;
        float fStartX = 0.0f;
        float fCurY = 20.0f;
        float fStartY = 0.0f;
        float fEndX = 0.0f;
        float fEndY = 0.0f;
    };
    const MinimapShotCursor& GetMinimapShotCursor() const { return m_ShotCursor; }

    Vexlor::CVLFont& GetSmallFont() { return m_smallFont; }
    Vexlor::CVLFont& GetLargeFont() { return m_largeFont; }
    // The font of texts placed in the 3D world (the markers' labels).
    Vexlor::CVLFont& GetTextFont() { return m_smallFont; }
    uint32_t GetFrameStat(int index) const { return index >= 0 && index < kFrameStats ? m_dwFrameStats[index] : 0; }
    void SetFrameStat(int index, uint32_t value)
    {
        if (index >= 0 && index < kFrameStats)
            m_dwFrameStats[index] = value;
    }

    int GetLoadingCount() const { return m_nLoadingCount; }
    bool IsInputReady() const { return m_bInputReady; }
    void SetInputReady(bool ready) { m_bInputReady = ready; }

    // Runs the scene script of a scene kind (0 login, 1 world, 2 character
    // selection, 3 character creation), which builds the scene and makes it
    // current; any other kind does nothing.
    static void LoadSceneScript(int kind);
    // A new scene of the descriptor's kind, not yet current; null for a null
    // descriptor or a kind outside 0..3. It belongs to whoever makes it current.
    CGameScene* CreateScene(const SceneDesc* desc);
    // Makes the scene current: the old one is cleared (and deleted when asked
    // and another object), the new one initialised; with showLoading the
    // loading screen counts 40 frames, 100 on the first entry into the world.
    // A scene that fails to clear or initialise ends the program.
    bool GotoScene(CGameScene* scene, bool deleteOld, bool showLoading);
    // The loading screen: input and sound effects off, the loading form over
    // the screen for that many frames.
    void Loading(int frames);
    // One frame of the loading countdown; the main loop runs it while frames are left.
    void CountLoading();
    // A message box naming the scene (when there is one) and the text.
    static void ShowSceneError(const char* text, const CGameScene* scene);
    CGameScript* GetLuaCaller() { return &m_Script; }
    // The two 3D ground cursors, bound to the current scene by its _Init.
    C3DCursorMgr* GetCursor3D() { return &m_Cursor3D; }
    // The prepared render-state groups, from the start-up to End.
    CRenderStateSet* GetRenderStateSet() { return m_pRenderStateSet.get(); }
    // The device is about to be reset, and has been: what the application
    // keeps on the device is let go and made again.
    void OnLostDevice();
    void OnResetDevice();
    // Whether the scene may take this frame's mouse: the GUI did not take it.
    static bool IsMouseOnScene() { return s_bMouseOnScene; }
    // The mouse routing's answer put back (a new session, a test).
    static void SetMouseOnScene(bool on) { s_bMouseOnScene = on; }

    static CGameScene* GetCurScene() { return s_pCurScene.get(); }
    static uint32_t GetCurTick() { return s_dwCurTick; }
    static void SetCurTick(uint32_t tick) { s_dwCurTick = tick; }
    static bool IsSoundValid() { return s_bSoundValid; }

protected:
    bool _Init() override;
    void Release() override;
    void InputFrame(uint32_t mouseKeyBits) override;
    bool OnMouseDown(int button) override;
    bool OnMouseUp(int button) override;
    bool OnMouseDblClick(int button) override;
    bool OnMouseMove(int dx, int dy) override;
    bool OnMouseWheel(int delta) override;
    bool OnMouseHold(int button) override;
    bool HandleKeyDown() override;

private:
    bool _InitFail(int textId);
    void _SetCaptionText();
    void _FrameMoveMusic();
    void _RunFrame(uint32_t tick);
    void _DispatchPendingMessages();
    void _RenderCenterText();
    void _SetMidText(const char* text);
    void _InitNoticeBox();
    void _RenderNotice();
    void _FrameMoveCamera(uint32_t tick);
    void _ReleaseScene();
    static bool _IsGroundUnder(const CGameScene& scene, const CCharacter& cha);

    bool _IsConsoleOpen() const;
    bool _IsGuiHoldingMouse() const;
    void _OnKeyDownMsg(platform::WPARAM key, platform::LPARAM lparam);
    // True when the console took the character.
    bool _OnCharMsg(platform::WPARAM ch, platform::LPARAM lparam);
    void _OnSysKeyDownMsg(platform::WPARAM key, platform::LPARAM lparam);
    void _FocusKeyboard();
    bool HandleDebugKey();
    static void _FlipDebugMark(CCharacter& cha);
    void PollCameraKeys();

    void _OnDisconnect(platform::WPARAM reason, platform::LPARAM socketError);
    void _OnMapSwitched(int mapId);
    void _OnServerError(int code);
    static void _ShowBox(void (*onClose)(GUI::CCompent*, int, int, int, uint32_t), const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    GUI::CForm* _GetConnectForm();
    // Close callbacks of the connection boxes.
    static void BackToLogin(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);
    static void BackToRegionList(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);

    uint8_t m_bChaPhotoBatch = 0;
    int32_t m_nPhotoType = 1;
    float m_fPhotoTime = 0.0f;
    float m_fShotTime = 0.0f;
    // 1: the next minimap step places the character, 0: it captures.
    uint8_t m_btShotPhase = 1;
    MinimapShotCursor m_ShotCursor;
    uint32_t m_dwFrameStats[kFrameStats] = {};
    // The frame of the network's once-a-second step.
    uint32_t m_dwNetTick = 0;
    bool m_bCameraFollow = false;
    bool m_bDebugKeys = false;
    int m_nLoadingCount = 1;
    bool m_bIsRun = false;
    CGameScript m_Script;
    C3DCursorMgr m_Cursor3D;
    bool m_bShowTipList = false;
    bool m_bInit = false;
    bool m_bInputReady = true;
    std::unique_ptr<CCameraCtrl> m_pMainCam = std::make_unique<CCameraCtrl>();
    CMarkerList m_MarkerList;
    std::unique_ptr<CRenderStateSet> m_pRenderStateSet;
    // The network interface (g_pNetIF), from the start-up to Release.
    std::unique_ptr<NetIF> m_pNetIF;
    std::unique_ptr<CInputScript> m_pInputScript;
    std::vector<TipRecord> m_Tips;
    GUI::CForm* m_pConnectForm = nullptr;
    GUI::CForm* m_pLoadingForm = nullptr;
    Vexlor::CVLFont m_smallFont;
    Vexlor::CVLFont m_largeFont;
    char m_szCenterText[128] = {};
    uint32_t m_dwCenterTextEnd = 0;
    GUI::CHintBox m_NoticeBox;
    uint32_t m_dwNoticeEnd = 0;
    int m_nMusicState = 0;
    int m_nMusicLevel = 1;
    char m_szPendingMusic[256] = {};

    static std::unique_ptr<CGameScene> s_pCurScene;
    static uint32_t s_dwCurTick;
    static bool s_bSoundValid;
    static bool s_bMouseOnScene;
    static bool s_bWorldEnteredOnce;
    static int s_nMouseHold[3];
    static int s_nMaxMusicLevel;
    static int s_nNextMusic;
    static float s_fSoundVolume;

    friend void SetSoundVolume(float volume);
};

// The sound-effect volume, 0.0..1.0 of the mixer's full volume; other values
// change nothing.
void SetSoundVolume(float volume);

// Plays the sound file once at the map point (centimetres), quieter the
// farther it is from the camera, while a scene runs. The distance when it is
// beyond hearing (over 1400 cm), else 1 when it played and 0 when not.
int PlayPosSound(const char* file, int x, int y);

extern CGameApp* g_pGameApp;
// The running copy's number from the instance counter (0 for the first),
// which chose its log folder ("log", "log1", ...).
extern int g_nLogNo;

// Message numbers of the application's own window messages.
enum AppMessage : uint32_t {
    // The connection was lost or a connect failed: wparam the reason, lparam
    // the socket error of a failed connect.
    APP_MSG_DISCONNECT = 1027,
    APP_MSG_MAP_SWITCHED = 1028,  // wparam the new map's id
    APP_MSG_SERVER_ERROR = 1029,  // wparam the server's error code
    APP_MSG_STEP_FRAME = 1123,
    APP_MSG_MUSIC_FINISHED = 5120,
    APP_MSG_LUA_PRINT = 5121,
};
