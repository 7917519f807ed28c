/*
 * Keeps the player's options in one record and ties it to the system menu and its video, audio and
 * game windows. Init loads the record first, then binds each window's controls and finally copies
 * the record into them. The menu's handler opens a window and hides the menu. Saving reads the
 * live controls back into the record before it writes the file, so End saves before it drops the
 * control pointers. The static event handlers reach this state through g_stSystemMgr.
 */
#include "ui/CSystemMgr.h"

#include "app/CGameApp.h"
#include "app/CommandLine.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "engine/VLRender.h"
#include "gui/controls/CCheckGroup.h"
#include "gui/controls/CProgressBar.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"
#include "ui/CStartMgr.h"
#include "world/ShadowOption.h"

#include <cstring>

namespace GUI {

namespace {

constexpr int kTextNoControl = 45;
constexpr int kTextRelogFromLauncher = 773;
constexpr int kTextOptionsNotSaved = 830;
// The music and effect volumes run 0..128 in the sound system.
constexpr float kFullVolume = 128.0f;

// The index of a check group where box 1 means on.
int OnIsBoxOne(bool on) { return on ? 1 : 0; }
// The index of a check group where box 0 means on.
int OnIsBoxZero(bool on) { return on ? 0 : 1; }

// A missing control and one of another class both come back as null, already reported here. The
// form itself must not be null.
CCheckGroup* FindGroup(CForm* form, const char* name, const char* format)
{
    auto* group = dynamic_cast<CCheckGroup*>(form->Find(name));
    if (!group)
        CUIInterface::Error(format, form->GetName().c_str(), name);
    return group;
}

} // namespace

// _ShowSetting uses the bars without a null check, so it may run only after the three window steps
// have succeeded. _InitAskForms cannot fail Init, since its forms are optional.
bool CSystemMgr::Init()
{
    m_pSystemForm = _FindForm("frmSystem");
    if (!m_pSystemForm)
        return false;
    m_pSystemForm->evtEntrustMouseEvent = _SystemEvent;
    LoadSystemSetting();
    if (!_InitVideo() || !_InitAudio() || !_InitGame())
        return false;
    _InitAskForms();
    _ShowSetting();
    return true;
}

// A window's controls count only while its form is still the GUI's: a GUI
// cleared before the end leaves the record as it stands.
void CSystemMgr::End()
{
    (void)_SaveOptions();

    m_bLoaded = false;
    m_pSystemForm = m_pVideoForm = m_pAudioForm = m_pGameForm = nullptr;
    m_pAskChangeForm = m_pAskReloginForm = m_pAskExitForm = nullptr;
    m_pVideoGroups.fill(nullptr);
    m_pMusicBar = m_pEffectBar = nullptr;
    m_pRunGroup = m_pLockGroup = m_pHelpGroup = nullptr;
}

// Every live window is read, not only the one whose OK was pressed: an OK in the game window also
// takes what the video groups and the volume bars hold at that moment.
bool CSystemMgr::_SaveOptions()
{
    // The stored pointer is only compared with what the form manager finds under the name, so a
    // form already destroyed is detected without touching it.
    const auto alive = [](CForm* form, const char* name) { return form && CFormMgr::I().Find(name) == form; };
    SystemSetting& s = m_sysSetting;
    if (alive(m_pVideoForm, "frmVideo"))
        _TakeVideoGroups();
    if (alive(m_pGameForm, "frmGame") && m_pRunGroup->GetActiveIndex() >= 0)
        s.runMode = m_pRunGroup->GetActiveIndex() != 0;
    if (alive(m_pAudioForm, "frmAudio")) {
        s.musicSound = static_cast<int32_t>(m_pMusicBar->GetPosition());
        s.musicEffect = static_cast<int32_t>(m_pEffectBar->GetPosition());
    }
    const int saved = s.Save(kOptionsFile);
    if (saved == 0)
        return true;
    LG("error", "%s is not written whole (%d)\n", kOptionsFile, saved);
    return false;
}

void CSystemMgr::_SaveChosenOptions()
{
    if (!_SaveOptions() && g_pGameApp)
        g_pGameApp->SysInfo("%s", Text(kTextOptionsNotSaved));
}

void CSystemMgr::_TakeVideoGroups()
{
    const auto index = [&](eVideoGroup group) { return m_pVideoGroups[group]->GetActiveIndex(); };
    // The value is worked out before the check, and for a group without an active box (-1) a test
    // such as != 0 gives true; the check on the index keeps that from reaching the record.
    const auto take = [](int index, auto& field, auto value) {
        if (index >= 0)
            field = value;
    };
    SystemSetting& s = m_sysSetting;
    take(index(kTexture), s.texture, index(kTexture));
    take(index(kQuality), s.quality, index(kQuality));
    // The mirror of _ShowSetting: in these four groups box 0 means on, in the two after them box 1
    // does. Changing the sense here but not there would flip the option at each save.
    take(index(kMovie), s.animation, index(kMovie) == 0);
    take(index(kCamera), s.cameraRotate, index(kCamera) == 0);
    take(index(kTrail), s.groundMark, index(kTrail) == 0);
    take(index(kModel), s.fullScreen, index(kModel) == 0);
    take(index(kColor), s.depth32, index(kColor) != 0);
    take(index(kSize), s.pixel1024, index(kSize) != 0);
}

void CSystemMgr::LoadSystemSetting()
{
    if (!m_bLoaded) {
        m_bSettingSaved = m_sysSetting.Load(kOptionsFile) == 0;
        if (!m_bSettingSaved)
            _TakeDefaults();
        // Placed after both branches, so it overrides the value from the file as well, and
        // _TakeDefaults need not set it.
        m_sysSetting.runMode = true;
        m_bLoaded = true;
    }
    SetShadowOption(m_sysSetting.groundMark);
}

// Without a whole options file the program keeps the screen and the volumes
// it started with; the server's option and the help mode keep their values.
void CSystemMgr::_TakeDefaults()
{
    SystemSetting& s = m_sysSetting;
    s.texture = 0;
    s.animation = s.cameraRotate = s.groundMark = s.depth32 = true;
    s.quality = 0;
    s.fullScreen = g_pGameApp && g_pGameApp->IsFullScreen() == 1;
    s.pixel1024 = Vexlor::g_Render.GetScrWidth() > 1000;
    // Scales 0..128 down to the bars' 0..10 and cuts the fraction: a level of 100 gives 100 / 128
    // * 10 = 7.8, stored as 7. The cast to float comes first so that the division keeps its
    // fraction.
    s.musicSound = static_cast<int32_t>(static_cast<float>(CGameApp::GetMaxMusicLevel()) / kFullVolume *
                                        SystemSetting::kMaxVolume);
    s.musicEffect = static_cast<int32_t>(CGameApp::GetSoundVolume() / kFullVolume * SystemSetting::kMaxVolume);
}

bool CSystemMgr::_InitVideo()
{
    m_pVideoForm = _FindForm("frmVideo");
    if (!m_pVideoForm)
        return false;
    m_pVideoForm->evtEntrustMouseEvent = _VideoEvent;
    constexpr const char* kScriptFormat = "msgui.tlu interface<%s> cannot locate control <%s>";
    // The group field picks the slot in m_pVideoGroups, so the row order only decides which
    // missing control is reported first. The flag selects the message format.
    const struct {
        eVideoGroup group;
        const char* name;
        bool scriptFormat;
    } kGroups[] = {{kTexture, "cbxTexture", true}, {kMovie, "cbxMovie", true}, {kCamera, "cbxCamera", true},
                   {kTrail, "cbxTrail", false},    {kColor, "cbxColor", false}, {kSize, "cbxSize", false},
                   {kModel, "cbxModel", false},    {kQuality, "cbxQuality", false}};
    for (const auto& g : kGroups) {
        m_pVideoGroups[g.group] = FindGroup(m_pVideoForm, g.name, g.scriptFormat ? kScriptFormat : Text(kTextNoControl));
        if (!m_pVideoGroups[g.group])
            return false;
    }
    m_pVideoGroups[kQuality]->evtSelectChange = _VideoQualityEvent;
    return true;
}

bool CSystemMgr::_InitAudio()
{
    m_pAudioForm = _FindForm("frmAudio");
    if (!m_pAudioForm)
        return false;
    m_pAudioForm->evtEntrustMouseEvent = _AudioEvent;
    // Each pair joins a control's name to the member that receives it, so the loop fills both
    // members through bar. proAudioMidi is the bar of the effect volume.
    for (const auto& [name, bar] : {std::pair{"proAudioMusic", &m_pMusicBar}, std::pair{"proAudioMidi", &m_pEffectBar}}) {
        *bar = dynamic_cast<CProgressBar*>(m_pAudioForm->Find(name));
        if (!*bar)
            return Error(Text(kTextNoControl), m_pAudioForm->GetName().c_str(), name);
        (*bar)->evtMouseDown = _AudioBarEvent;
    }
    return true;
}

bool CSystemMgr::_InitGame()
{
    m_pGameForm = CFormMgr::I().Find("frmGame");
    if (!m_pGameForm)
        return Error(Text(kTextNoControl), "frmGame", "frmGame");
    m_pGameForm->evtEntrustMouseEvent = _GameEvent;
    m_pGameForm->evtBeforeShow = _GameBeforeShow;
    const char* format = Text(kTextNoControl);
    m_pRunGroup = FindGroup(m_pGameForm, "cbxRunmodel", format);
    // Each search runs only when the one before succeeded, so only the first missing group is
    // reported, and a non-null m_pHelpGroup at the end stands for all three.
    m_pLockGroup = m_pRunGroup ? FindGroup(m_pGameForm, "cbxLockmodel", format) : nullptr;
    m_pHelpGroup = m_pLockGroup ? FindGroup(m_pGameForm, "cbxHelpmodel", format) : nullptr;
    return m_pHelpGroup != nullptr;
}

void CSystemMgr::_ShowSetting()
{
    // The quality preset first: its change handler sets the groups below.
    const SystemSetting& s = m_sysSetting;
    // With quality 1 and texture 2 stored, the handler first puts the texture group on 1, and the
    // next line puts it back on 2.
    _SetIndex(m_pVideoGroups[kQuality], s.quality);
    _SetIndex(m_pVideoGroups[kTexture], s.texture);
    _SetIndex(m_pVideoGroups[kMovie], OnIsBoxZero(s.animation));
    _SetIndex(m_pVideoGroups[kCamera], OnIsBoxZero(s.cameraRotate));
    _SetIndex(m_pVideoGroups[kTrail], OnIsBoxZero(s.groundMark));
    _SetIndex(m_pVideoGroups[kColor], OnIsBoxOne(s.depth32));
    _SetIndex(m_pVideoGroups[kSize], OnIsBoxOne(s.pixel1024));
    _SetIndex(m_pVideoGroups[kModel], OnIsBoxZero(s.fullScreen));
    m_pMusicBar->SetPosition(static_cast<float>(s.musicSound));
    m_pEffectBar->SetPosition(static_cast<float>(s.musicEffect));
    // The run mode goes back into the file from its group at the end, so the
    // group shows it from the start.
    _ShowGameSetting();
}

// An index outside the boxes, such as -1 kept from a group without a choice or a too large number
// from the file, leaves the group as it is.
void CSystemMgr::_SetIndex(CCheckGroup* group, int index)
{
    if (group && index >= 0 && index < group->GetBoxCount())
        group->SetActiveIndex(index);
}

bool CSystemMgr::_IsNamed(const CGuiData* control, const char* name) { return control && control->GetName() == name; }

void CSystemMgr::_ShowForm(CForm* form)
{
    if (form)
        form->SetIsShow(true);
}

void CSystemMgr::_SystemEvent(CCompent* pSender, int, int, int, uint32_t)
{
    CSystemMgr& mgr = g_stSystemMgr;
    CForm* system = mgr.m_pSystemForm;
    if (!pSender || !system)
        return;
    const std::string& name = pSender->GetName();
    if (name == "btnClose" || name == "btnNo") {
        system->Close();
        return;
    }
    if (name == "btnRelogin" && g_bCmdLineLogin) {
        CGameApp::MsgBox("%s", Text(kTextRelogFromLauncher));
        return;
    }
    // An unknown control returns before anything is shown or hidden. A known one whose optional
    // form is null still hides the menu.
    CForm* opened = nullptr;
    if (name == "btnChange")
        opened = mgr.m_pAskChangeForm;
    else if (name == "btnGame")
        opened = mgr.m_pGameForm;
    else if (name == "btnExit")
        opened = mgr.m_pAskExitForm;
    else if (name == "btnRelogin")
        opened = mgr.m_pAskReloginForm;
    else if (name == "btnAudio")
        opened = mgr.m_pAudioForm;
    else if (name == "btnVideo")
        opened = mgr.m_pVideoForm;
    else
        return;
    mgr._ShowForm(opened);
    // The positions are kept on the first opening, when m_fKeptMusic is still -1, and again after
    // an OK. After a cancel the bars are already back at the kept values, so nothing needs to be
    // taken anew.
    if (name == "btnAudio" && (mgr.m_fKeptMusic < 0.0f || mgr.m_bAudioConfirmed)) {
        mgr._KeepAudio();
        mgr._ApplyAudioBars();
    } else if (name == "btnVideo") {
        mgr._KeepVideo();
    }
    system->SetIsShow(false);
}

// The help in force: its buttons may stand before the option is first
// written.
void CSystemMgr::_GameBeforeShow(CForm*, bool&)
{
    CSystemMgr& mgr = g_stSystemMgr;
    mgr._ShowGameSetting();
    // Remembered for _GameEvent, which compares the player's choice with it; it can be true while
    // helpMode is false.
    mgr.m_bHelpShown = mgr.m_sysSetting.helpMode || CStartMgr::IsHelpShown();
    _SetIndex(mgr.m_pHelpGroup, OnIsBoxOne(mgr.m_bHelpShown));
}

void CSystemMgr::_ShowGameSetting()
{
    _SetIndex(m_pRunGroup, OnIsBoxOne(m_sysSetting.runMode));
    _SetIndex(m_pLockGroup, OnIsBoxOne(m_sysSetting.lockMode));
    _SetIndex(m_pHelpGroup, OnIsBoxOne(m_sysSetting.helpMode));
}

void CSystemMgr::_GameEvent(CCompent* pSender, int, int, int, uint32_t)
{
    CSystemMgr& mgr = g_stSystemMgr;
    if (!_IsNamed(pSender, "btnYes") || !mgr.m_pRunGroup)
        return;
    SystemSetting& s = mgr.m_sysSetting;
    // With no active box (-1) the run mode comes out on, while lock and help mode, tested against
    // 1, come out off.
    s.runMode = mgr.m_pRunGroup->GetActiveIndex() != 0;
    s.ApplyRunMode();
    s.lockMode = mgr.m_pLockGroup->GetActiveIndex() == 1;
    CS_GameOption(s.lockMode);
    // A changed help option shows or hides both help buttons of the window
    // row; an unchanged one leaves the row as it stands.
    s.helpMode = mgr.m_pHelpGroup->GetActiveIndex() == 1;
    if (s.helpMode != mgr.m_bHelpShown) {
        CStartMgr::ShowLevelUpHelp(s.helpMode);
        CStartMgr::ShowInfoCenter(s.helpMode);
        mgr.m_bHelpShown = s.helpMode;
    }
    mgr._SaveChosenOptions();
    mgr.m_pGameForm->SetIsShow(false);
}

} // namespace GUI
