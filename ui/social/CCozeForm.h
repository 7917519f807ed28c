#pragma once
// The chat box: the form frmMain800 with the say box, the channel combo, the
// main list lstOnSay and the notice list lstOnSaySystem under their resize
// handles, the pop-ups of partners, faces, expressions and actions, and the
// GM box frmGM. The network handlers and the application hand it lines; it
// stores them (ChatChannels.h) and pulls them into its lists at once. Main
// thread only.
#include "ui/CUIInterface.h"
#include "ui/social/ChatChannels.h"

#include <array>
#include <cstdint>
#include <string>

class CCharacter;

namespace GUI {

class CCheckBox;
class CCombo;
class CCompent;
class CDragTitle;
class CEdit;
class CForm;
class CGrid;
class CGuiData;
class CList;

// The application's text output for the windows' start-up reports: it shows
// nothing; the "gui" log keeps the text. False, for Init to return.
bool EmptyTextHook(const std::string& text);

class CCozeForm : public CUIInterface {
public:
    static constexpr int kListRowsMax = 200;
    static constexpr int kRowBytes = 44;
    static constexpr int kBubbleBytes = 32;

    static CCozeForm* GetInstance()
    {
        static CCozeForm s_Instance;
        return &s_Instance;
    }

    bool Init() override;
    // Forgets the forms and controls, which the GUI's release deletes; lines
    // arriving later are stored and shown after the next Init.
    void End() override;

    // ---- receivers ----
    // A local say: "***n" shows expression n over the speaker, anything else
    // is stored and becomes the speaker's bubble.
    void OnRoadSay(CCharacter* speaker, const char* text);
    void OnPersonalSay(const char* from, const char* to, const char* text);
    void OnWorldSay(const char* name, const char* text);
    void OnTradeSay(const char* name, const char* text);
    // A line of a team member; dropped when the sender is not in the team.
    void OnTeamSay(uint32_t commId, const char* text);
    void OnGuildSay(const char* name, const char* text);
    // A server system line: a notice box, not stored.
    void OnSystemSay(const char* name, const char* text);
    // A client notice line.
    void AddSysInfo(const char* text);

    // Pulls the store's new lines into both lists.
    void UpdateList();
    // Refills both lists from the whole store.
    void RebuildList();
    // A new stay in the world: empty lists, store and histories; the
    // channel filter stays.
    void Reset();
    // False while the window point lies over a shown chat list's scroll bar.
    bool IsMouseFree(int x, int y) const;
    // Appends the text to the focused edit or the say box.
    void InsertText(const char* text);
    // Hides the partner list, the face, expression and action grids and the
    // channel list, which pop up over the windows; false when none was shown.
    bool HideShownPopups();

    // ---- input ----
    void SendSay();
    // The channel whose prefix the text starts with; 0 for none.
    static int GetChannelByPrefix(const std::string& text);
    void StartPrivateSay(const char* name);
    void SetSayTarget(const char* name);

    CChatReader& GetMainReader() { return m_MainReader; }
    CChatReader& GetNoticeReader() { return m_NoticeReader; }
    CChatHistory& GetPartnerHistory() { return m_PartnerHistory; }
    CChatHistory& GetSaidHistory() { return m_SaidHistory; }
    int GetCurChannel() const { return m_nCurChannel; }
    CList* GetMainList() const { return m_pLstOnSay; }
    CList* GetNoticeList() const { return m_pLstOnSaySystem; }
    CEdit* GetSayEdit() const { return m_pEdtSay; }
    CCheckBox* GetChatOnCheck() const { return m_pChkChatOn; }
    CDragTitle* GetNoticeHandle() const { return m_pDrpTitleSystem; }

private:
    CCozeForm() = default;

    bool _BindForms();
    bool _BindControls();
    void _AddTeamLine(const std::string& speaker, const char* text);
    void _Store(int channel, const std::string& speaker, const std::string& text, bool outgoing);
    void _Fill(CChatReader& reader, CList* list, bool mainList, bool firstOnly);
    void _AddRows(CList* list, const stChatLine& line, bool mainList);
    bool _HoldsView(CList* list) const;
    void _SelectFirstChannel();
    // The partner list and the three grids, in the order they are checked.
    std::array<CCompent*, 4> _Popups() const;
    void _HidePopups(const CCompent* keep);
    void _SwitchOn(int channel);
    void _SayExpression(int n);
    void _Browse(bool older);
    void _RebuildCards();

    static void _OnChannelChosen(CGuiData* sender);
    static void _OnChannelPressed(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnSayEnter(CGuiData* sender);
    static void _OnSayKeyDown(CGuiData* sender, int& key);
    static bool _IsShiftHeld();
    static void _OnGMEnter(CGuiData* sender);
    static void _OnGMBeforeShow(CForm* form, bool& show);
    static bool _OnExpressionKey(int& key);
    static void _OnListMouse(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnDragBegin(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnDragMove(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnDragEnd(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnChatOnChange(CGuiData* sender);
    static void _OnCardClick(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnCardChosen(CGuiData* sender);
    static void _OnFaceClick(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnFaceChosen(CGuiData* sender);
    static void _OnBrowClick(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnBrowChosen(CGuiData* sender);
    static void _OnActionClick(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnActionChosen(CGuiData* sender);

    CForm* m_pFrmMain800 = nullptr;
    CForm* m_pFrmGM = nullptr;
    CCombo* m_pCboChannel = nullptr;
    CEdit* m_pEdtGMSay = nullptr;
    CEdit* m_pEdtSay = nullptr;
    CList* m_pLstOnSay = nullptr;
    CList* m_pLstOnSaySystem = nullptr;
    CDragTitle* m_pDrpTitle = nullptr;
    CDragTitle* m_pDrpTitleSystem = nullptr;
    CCheckBox* m_pChkChatOn = nullptr;
    CCompent* m_pBtnCard = nullptr;
    CList* m_pLstCard = nullptr;
    CCompent* m_pBtnChatFace = nullptr;
    CGrid* m_pGrdFace = nullptr;
    CCompent* m_pBtnBrow = nullptr;
    CGrid* m_pGrdHeart = nullptr;
    CCompent* m_pBtnAction = nullptr;
    CGrid* m_pGrdAction = nullptr;

    int m_nCurChannel = kChannelLocal;
    CChatReader m_MainReader;
    CChatReader m_NoticeReader;
    CChatHistory m_PartnerHistory{10};
    CChatHistory m_SaidHistory{10};
    bool m_bBrowsing = false;
    int m_nDragStartHeight = 0;
    int m_nDragStartTop = 0;
};

} // namespace GUI
