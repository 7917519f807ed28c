#pragma once
// The player's options and the windows that change them: the system menu
// frmSystem (Esc in the world), the video window frmVideo, the audio window
// frmAudio and the game options frmGame. The options are read from the user
// options file once, before the window opens, applied at start and by the
// windows, and written back when the game UI ends. The menu also opens the
// three leave questions, which the exit control answers.
#include "ui/CUIInterface.h"
#include "ui/SystemSetting.h"

#include <array>
#include <cstdint>

namespace GUI {

class CCheckGroup;
class CCompent;
class CGuiData;
class CProgressBar;

class CSystemMgr : public CUIInterface {
public:
    static constexpr const char* kOptionsFile = "user\\system.ini";
    // The video window's check groups, in the order Init finds them.
    enum eVideoGroup { kTexture, kMovie, kCamera, kTrail, kColor, kSize, kModel, kQuality, kVideoGroups };
    // Depth-buffer formats the video window asks for.
    static constexpr int kDepth24X8 = 77;
    static constexpr int kDepth16 = 80;

    bool Init() override;
    // Copies the windows' choices into the options and writes the file; the
    // next Init reads it again.
    void End() override;

    // Reads the options file when it has not been read yet; defaults for a
    // file that is missing or lacks a key. The run mode always starts on.
    // Every call hands the ground-mark option to the characters.
    void LoadSystemSetting();
    // Whether the options came whole from the file, as the player saved
    // them, rather than from the defaults.
    bool IsSettingSaved() const { return m_bSettingSaved; }

    CForm* GetSystemForm() const { return m_pSystemForm; }
    CForm* GetVideoForm() const { return m_pVideoForm; }
    CForm* GetAudioForm() const { return m_pAudioForm; }
    CForm* GetGameForm() const { return m_pGameForm; }
    CCheckGroup* GetVideoGroup(eVideoGroup group) const { return m_pVideoGroups[group]; }
    SystemSetting& GetSystemSetting() { return m_sysSetting; }

    // Leaving the world (CExitCtrl_Forms.cpp): the exit control's passes
    // and the three optional questions, frmAskChange, frmAskRelogin and
    // frmAskExit; any click hides its question, btnYes carries it out.
    void CloseForm() override;
    void FrameMove(uint32_t tick) override;
    CForm* GetAskChangeForm() const { return m_pAskChangeForm; }
    CForm* GetAskReloginForm() const { return m_pAskReloginForm; }
    CForm* GetAskExitForm() const { return m_pAskExitForm; }

private:
    bool _InitVideo();
    bool _InitAudio();
    bool _InitGame();
    void _InitAskForms();
    void _TakeDefaults();
    // Sets the groups and bars of the windows from the options.
    void _ShowSetting();
    void _ShowGameSetting();
    // The video groups' choices into the record (End).
    void _TakeVideoGroups();
    // The options in force into the options file; false, with a log line,
    // when it cannot be written.
    bool _SaveOptions();
    // An OK in an option window keeps the options at once; where they
    // cannot be kept, the player reads it in the chat.
    void _SaveChosenOptions();
    void _KeepVideo();
    void _RestoreVideo();
    void _ApplyVideo();
    void _KeepAudio();
    void _ApplyAudioBars();
    void _ShowForm(CForm* form);
    // A group is never handed an index beyond its boxes.
    static void _SetIndex(CCheckGroup* group, int index);
    static bool _IsNamed(const CGuiData* control, const char* name);

    static void _SystemEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _VideoQualityEvent(CGuiData* pSender);
    static void _VideoEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _AudioBarEvent(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _AudioEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _GameBeforeShow(CForm* pForm, bool& show);
    static void _GameEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _AskChangeEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _AskReloginEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _AskExitEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);

    bool m_bLoaded = false;
    bool m_bSettingSaved = false;
    SystemSetting m_sysSetting;

    CForm* m_pSystemForm = nullptr;
    CForm* m_pVideoForm = nullptr;
    std::array<CCheckGroup*, kVideoGroups> m_pVideoGroups{};
    std::array<int, kVideoGroups> m_nKeptVideo{};
    CForm* m_pAudioForm = nullptr;
    CProgressBar* m_pMusicBar = nullptr;
    CProgressBar* m_pEffectBar = nullptr;
    // The bar positions kept at the last OK; -1 before the first.
    float m_fKeptMusic = -1.0f;
    float m_fKeptEffect = -1.0f;
    bool m_bAudioConfirmed = false;
    // The help option as the game form showed it when it opened.
    bool m_bHelpShown = false;
    CForm* m_pGameForm = nullptr;
    CCheckGroup* m_pRunGroup = nullptr;
    CCheckGroup* m_pLockGroup = nullptr;
    CCheckGroup* m_pHelpGroup = nullptr;
    // The leave questions, optional.
    CForm* m_pAskChangeForm = nullptr;
    CForm* m_pAskReloginForm = nullptr;
    CForm* m_pAskExitForm = nullptr;
};

} // namespace GUI

extern GUI::CSystemMgr g_stSystemMgr;
