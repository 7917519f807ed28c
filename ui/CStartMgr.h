#pragma once
// The main HUD of the world: the status panel frmDetail (name, level, HP,
// SP and experience bars, the 3D portrait and the team-leader mark), the
// bottom bar frmMain800 with its start button and skill buttons, the start
// menu frmMainFun, the ship and pet panels, the follow notice, the area
// titles and the newcomer help. Its second half (CStartMgr_Relive.cpp) is
// the death form with the server's relive questions and the pop-up menus
// on players and on the own portrait.
//
// The character and network code push values through the static setters;
// each does nothing while its control is missing, so the HUD may be fed
// before the GUI starts or after it ends. The manager itself polls only the
// ship panel (100 ms) and the pet in bag cell 1 (300 ms). Main thread only.
#include "ui/CFrameTimer.h"
#include "ui/CUIInterface.h"

#include <cstdint>
#include <string>

class CCharacter;
class CChaModelView;
struct stNetChangeChaPart;

namespace GUI {

class C3DCompent;
class CCompent;
class CGuiData;
class CImage;
class CItemCommand;
class CLabel;
class CLabelEx;
class CList;
class CMenu;
class CProgressBar;
class CTextButton;
class CTitle;

// "value/max": the numbers on or beside a bar of a value and its maximum.
std::string ValueOfMax(int value, int max);

class CStartMgr : public CUIInterface {
public:
    static constexpr int kHelpPages = 68;
    static constexpr int kHelpPictures = 4;
    // The bag cell of the pet and the item kind a pet is.
    static constexpr int kPetCell = 1;
    static constexpr int kPetKind = 59;
    // The help page of a level is the level plus this.
    static constexpr int kLevelHelpOffset = 27;
    static constexpr int kFollowTextSize = 2048;

    // The die-return ways the server knows.
    static constexpr uint8_t kReliveForm = 1;

    bool Init() override;
    void End() override;
    void FrameMove(uint32_t tick) override;
    void SwitchMap() override;

    static void SetMainHP(int hp, int maxHp);
    static void SetMainSP(int sp, int maxSp);
    // Logs text 763 on "exp"; a level whose next start equals its own start
    // shows an empty bar and 0 percent.
    static void SetMainExp(int exp, int levelStartExp, int nextLevelExp);
    static void SetMainLevel(int level);
    static void SetMainName(const char* name);
    static void RefreshSelfLook(const stNetChangeChaPart& look);
    // The pet item's level sum and icon on the pet panel.
    static void RefreshPetInfo(CItemCommand* pet);
    static void ShowFollow(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void HideFollow();
    // tlField shows the text on a field area, tlCity anywhere else.
    static void SetAreaTitle(const char* text);
    static void ShowLeaderMark(bool show);
    static bool IsLeaderMarkShown();
    // Team requests are allowed on the current map (entering a map sets
    // it). When they are not, IsCanTeam tells the player with text 772 as a
    // system line.
    static bool IsCanTeam();
    static void SetIsCanTeam(bool can) { s_bCanTeam = can; }
    // Entering a map asks for the newcomer help on every map switch.
    static void SetShowVHelp(bool show) { s_bShowVHelp = show; }
    static bool GetShowVHelp() { return s_bShowVHelp; }
    static void ShowLevelUpHelp(bool show);
    static void ShowInfoCenter(bool show);
    // Whether either newcomer help button stands in the window row.
    static bool IsHelpShown();
    // Refreshes the ship panel, then shows or hides it.
    static void ShowShipSail(bool show);
    // False, changing nothing, unless the main character is a boat.
    static bool RefreshShipSail();
    // A page outside the list's rows only shows or hides frmHelpSystem.
    static void ShowHelpPage(bool show, int page);
    // Every mouse press of the application; the HUD has no use for it.
    static void OnMouseDown(int /*x*/, int /*y*/) {}

    // The friends button btnQQ of frmMainFun, which the social window makes
    // blink; null before Init.
    static CTextButton* GetQQButton() { return s_pBtnQQ; }
    static CChaModelView* GetSelfView();

    // The death form, placed and filled when the main character dies; on
    // foot on "teampk" only the label is set.
    static void ShowRelive();
    // The server's relive question (the HUD notice), not modal; the death
    // form waits hidden until it is answered no.
    static void ShowReliveAsk(uint8_t kind, const char* text);
    static CForm* GetReliveAsk() { return s_pReliveAsk; }
    // The menu on another player at its place on the screen, with the
    // entries that apply to him enabled.
    static void PopPlayerMenu(CCharacter* cha);

private:
    static bool _InitDetail();
    static bool _InitMainFun();
    static bool _InitPanels();
    static bool _InitHelp();
    static void _MarkHelpRow(int page);

    static void _RefreshPet();
    static void _ToggleForm(const char* name);
    static void _SelectAreaTitle(bool field, const char* text);

    static void _Main800Event(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _MainFunEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _StartHelpEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _VHelpEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _VHelpCloseAsk(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _HelpListEvent(CGuiData* pSender);
    static void _ShipButtonEvent(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _SelfRenderEvent(C3DCompent* pSender, int x, int y);

    static void _ReliveFormEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _ReliveAskEvent(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _HoldReliveForm();
    static void _CloseReliveAsk();
    static void _PlayerMenuEvent(CMenu* pMenu, int x, int y, uint32_t dwKey);
    static bool _SelfDownMouseEvent(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _SelfMenuEvent(CMenu* pMenu, int x, int y, uint32_t dwKey);
    static void _EnablePlayerMenu(CCharacter* self, CCharacter* target);
    // Every pointer of a GUI that is gone, so no setter reaches it.
    static void _Forget();

    static inline bool s_bShowVHelp = false;
    static inline bool s_bCanTeam = true;

    static inline CForm* s_pDetailForm = nullptr;
    static inline CProgressBar* s_pProMainHP = nullptr;
    static inline CProgressBar* s_pProMainSP = nullptr;
    static inline CProgressBar* s_pProMainExp = nullptr;
    // The numbers over the HP and SP bars; a panel may go without them.
    static inline CLabelEx* s_pLabMainHP = nullptr;
    static inline CLabelEx* s_pLabMainSP = nullptr;
    static inline CLabel* s_pLabMainName = nullptr;
    static inline CLabel* s_pLabMainLevel = nullptr;
    static inline CImage* s_pImgLeader = nullptr;
    static inline C3DCompent* s_pSelfDown = nullptr;
    static inline C3DCompent* s_pSelf = nullptr;
    static inline CMenu* s_pSelfMenu = nullptr;

    static inline CForm* s_pMain800 = nullptr;
    static inline CTitle* s_pCityTitle = nullptr;
    static inline CTitle* s_pFieldTitle = nullptr;
    static inline CForm* s_pMainFun = nullptr;
    static inline CTextButton* s_pBtnQQ = nullptr;
    static inline CTextButton* s_pBtnLevelUpHelp = nullptr;
    static inline CMenu* s_pPlayerMenu = nullptr;

    static inline CForm* s_pReliveForm = nullptr;
    static inline CLabel* s_pLabReCity = nullptr;
    static inline CForm* s_pReliveAsk = nullptr;
    // The death form is due but waits behind the pending relive question.
    static inline bool s_bReliveWaits = false;

    static inline CForm* s_pShipSail = nullptr;
    static inline CLabel* s_pLabCanon = nullptr;
    static inline CLabel* s_pLabSailor = nullptr;
    static inline CLabel* s_pLabShipLevel = nullptr;
    static inline CLabel* s_pLabShipExp = nullptr;
    static inline CProgressBar* s_pProSailor = nullptr;
    static inline CProgressBar* s_pProCanon = nullptr;

    static inline CForm* s_pFollowForm = nullptr;
    static inline CLabel* s_pLabFollow = nullptr;

    static inline CForm* s_pPetForm = nullptr;
    static inline CLabel* s_pLabPetLevel = nullptr;
    static inline CImage* s_pImgPetHead = nullptr;
    static inline CProgressBar* s_pProPetHP = nullptr;
    static inline CProgressBar* s_pProPetSP = nullptr;
    static inline bool s_bPetBlink = false;

    static inline CForm* s_pHelpForm = nullptr;
    static inline CList* s_pHelpList = nullptr;
    static inline CImage* s_pHelpPictures[kHelpPages][kHelpPictures] = {};

    CFrameTimer m_ShipTimer{100};
    CFrameTimer m_PetTimer{300};
};

} // namespace GUI

extern GUI::CStartMgr g_stStartMgr;
