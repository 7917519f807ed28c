/*
 * Runs the chat box: takes incoming chat lines, stores them by channel and shows them in a main
 * list and a notice list. Init must bind forms and controls before anything can be shown. A
 * receiver usually filters the text, appends it to the shared line store and calls UpdateList,
 * where two readers, each with its own filter and position, turn new lines into coloured rows.
 * Local says also raise a bubble over the speaker, and system lines bypass the store. The drag
 * handlers resize the lists from a start height and top remembered when the drag begins.
 */
#include "ui/social/CCozeForm.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CCombo.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CItemEx.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CScrollRange.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "net/ChatRequests.h"
#include "scene/CGameScene.h"
#include "tables/WordFilter.h"
#include "ui/CHeadSay.h"
#include "ui/social/CChannelSwitchForm.h"
#include "ui/social/UIChat.h"
#include "world/CCharacter.h"

#include <cstring>
#include <memory>

namespace GUI {

namespace {

constexpr int kTextNoForm = 577;
constexpr int kTextNoControl = 578;
constexpr int kTextRefusesPrivate = 505;
constexpr int kTextRefusesPrivateEnd = 506;
constexpr int kTextSystemLine = 507;
constexpr int kDialogWords = 1;
// The virtual-key code of the End key, which ShowLastRows hands to a list to bring it to its last
// row.
constexpr int kKeyEnd = 35;
constexpr int kRowHeight = 16;
constexpr int kItemHeight = 18;
// Notice rows colour a fixed six bytes, while main rows measure their prefix up to the bracket.
constexpr int kNoticePrefixBytes = 6;
constexpr uint32_t kPrefixColor = 0xFFFFFF00;
constexpr int kHandleGap = 4;
constexpr int kResizeCursor = 4;
constexpr int kMainListMin = 70;
constexpr int kMainListMax = 280;
constexpr int kNoticeListMin = 55;
constexpr int kNoticeListMax = 240;
// How far short of its maximum a scroll bar must be before the list counts as scrolled back.
constexpr int kScrolledBackMargin = 5;
// The marker a player's client answers a private line with while its
// private channel is off.
constexpr const char* kRefusal = "{x}*";
// The blanks count toward the 44 bytes of a row, so a continuation row has room for at most 38
// bytes of text.
constexpr const char* kIndent = "      ";

// Logs the missing control and yields EmptyTextHook's false, so Bind can return the result
// directly.
bool ReportNoControl(const char* file, const char* form, const char* control)
{
    return EmptyTextHook(FormatMessageText(g_StringSet.GetString(kTextNoControl), file, form, control));
}

// Null text becomes an empty string. The filter's own result is dropped, and the line goes on with
// whatever the filter left in the string.
std::string Filtered(const char* text)
{
    std::string filtered = text ? text : "";
    (void)FilterText(kDialogWords, filtered);
    return filtered;
}

// "***n" with exactly one digit n; -1 for any other text.
int ExpressionOf(const char* text)
{
    // The three matching bytes guarantee that text[3] can be read, and a digit there guarantees
    // text[4]. "***7" gives 7, while "***" and "***12" both give -1.
    if (!text || std::strncmp(text, "***", 3) != 0)
        return -1;
    const char digit = text[3];
    return digit >= '0' && digit <= '9' && text[4] == '\0' ? digit - '0' : -1;
}

template <typename Control>
bool Bind(CForm* form, const char* name, const char* file, Control*& control)
{
    // The cast gives null for a control of another type as well as for a missing name, so both are
    // reported and fail the start. Callers may use the pointer only after a true result.
    control = dynamic_cast<Control*>(form->Find(name));
    return control || ReportNoControl(file, form->GetName().c_str(), name);
}

// The handle sits 4 pixels above its list.
void PlaceHandle(CDragTitle* handle, CList* list)
{
    // A list whose top is at 300 gets its handle at 296, with the same left edge.
    handle->SetPos(list->GetLeft(), list->GetTop() - kHandleGap);
    handle->Refresh();
}

void ShowLastRows(CList* list)
{
    list->Refresh();
    list->OnKeyDown(kKeyEnd);
}

} // namespace

// The result is false whatever the text, so a failing start step can log and return in one
// expression.
bool EmptyTextHook(const std::string& text)
{
    LG("gui", "%s\n", text.c_str());
    return false;
}

// A start that fails keeps no control: the GUI's release deletes them
// without ending the managers.
bool CCozeForm::Init()
{
    // The order matters: _BindControls uses both form pointers without testing them, so it may run
    // only after _BindForms has succeeded.
    if (!_BindForms() || !_BindControls()) {
        End();
        return false;
    }
    m_pFrmMain800->Show();
    CChannelSwitchForm::GetInstance();
    // Set before the rebuild, so the refilled main list already follows this channel setting.
    m_MainReader.SetChannel(kChannelNotice, false, false);
    RebuildList();
    return true;
}

// Only the pointers to forms and controls are dropped. Stored lines, histories and the current
// channel survive, and methods such as _Fill and InsertText find null and do nothing.
void CCozeForm::End()
{
    m_pFrmMain800 = m_pFrmGM = nullptr;
    m_pCboChannel = nullptr;
    m_pEdtGMSay = m_pEdtSay = nullptr;
    m_pLstOnSay = m_pLstOnSaySystem = m_pLstCard = nullptr;
    m_pDrpTitle = m_pDrpTitleSystem = nullptr;
    m_pChkChatOn = nullptr;
    m_pBtnCard = m_pBtnChatFace = m_pBtnBrow = m_pBtnAction = nullptr;
    m_pGrdFace = m_pGrdHeart = m_pGrdAction = nullptr;
}

bool CCozeForm::_BindForms()
{
    m_pFrmMain800 = _FindForm("frmMain800");
    if (!m_pFrmMain800)
        return false;
    CFormMgr::I().AddKeyDownEvent(_OnExpressionKey);
    m_pFrmGM = CFormMgr::I().Find("frmGM");
    return m_pFrmGM || EmptyTextHook(FormatMessageText(g_StringSet.GetString(kTextNoForm), "main.tlu", "frmGM"));
}

bool CCozeForm::_BindControls()
{
    m_pFrmGM->evtBeforeShow = _OnGMBeforeShow;
    if (!Bind(m_pFrmGM, "edtGMSay", "coze.tlu", m_pEdtGMSay))
        return false;
    m_pEdtGMSay->SetIsAutoScroll(true);
    m_pEdtGMSay->evtEnter = _OnGMEnter;

    CForm* main = m_pFrmMain800;
    if (!Bind(main, "edtSay", "main.tlu", m_pEdtSay))
        return false;
    m_pEdtSay->SetIsAutoScroll(true);
    m_pEdtSay->SetIsParseText(true);
    m_pEdtSay->evtEnter = _OnSayEnter;
    m_pEdtSay->evtKeyDown = _OnSayKeyDown;

    if (!Bind(main, "cboChannel", "main.tlu", m_pCboChannel))
        return false;
    m_pCboChannel->evtSelectChange = _OnChannelChosen;
    m_pCboChannel->evtMouseDown = _OnChannelPressed;
    // Comes after evtSelectChange is set, because the choice of row 0 has to reach
    // _OnChannelChosen.
    _SelectFirstChannel();

    if (!Bind(main, "lstOnSay", "main.tlu", m_pLstOnSay) ||
        !Bind(main, "lstOnSaySystem", "main.tlu", m_pLstOnSaySystem))
        return false;
    for (CList* list : {m_pLstOnSay, m_pLstOnSaySystem}) {
        list->SetIsChangeColor(false);
        list->SetMouseMode(CCompent::mmTextList);
        list->SetRowHeight(kRowHeight);
    }
    m_pLstOnSay->evtMouseEvent = _OnListMouse;
    // Gives the notice list its own filter over the same store. It has to be in place before Init
    // calls RebuildList.
    m_NoticeReader.SetMask(kChannelNotice);

    if (!Bind(main, "drpTitle", "main.tlu", m_pDrpTitle) ||
        !Bind(main, "drpTitleSystem", "main.tlu", m_pDrpTitleSystem))
        return false;
    for (CDragTitle* handle : {m_pDrpTitle, m_pDrpTitleSystem}) {
        handle->SetIsShowDrag(false);
        // A handle may already own a drag object. SetIsDrag is called only for one without, and
        // the object is fetched afresh afterwards.
        if (!handle->GetDrag())
            handle->SetIsDrag(true);
        CDrag* drag = handle->GetDrag();
        drag->SetStartDistance(0);
        drag->SetOverCursor(kResizeCursor);
        // Both handles share these three handlers, which tell them apart by the sender.
        drag->evtMouseDragBegin = _OnDragBegin;
        drag->evtMouseDragMove = _OnDragMove;
        drag->evtMouseDragEnd = _OnDragEnd;
    }

    if (!Bind(main, "chkChatOn", "main.tlu", m_pChkChatOn))
        return false;
    // Unchecked before the handler is attached, so this first setting does not run
    // _OnChatOnChange.
    m_pChkChatOn->SetIsChecked(false);
    m_pChkChatOn->evtCheckChange = _OnChatOnChange;

    // Bind checks the type of the pointer it fills. The members are plain CCompent pointers, so
    // these locals are what makes it insist on real text buttons.
    CTextButton* card = nullptr;
    CTextButton* face = nullptr;
    CTextButton* brow = nullptr;
    CTextButton* action = nullptr;
    // The chain stops at the first control that fails, and no handler below is attached until all
    // eight are found.
    if (!Bind(main, "btnCard", "main.tlu", card) || !Bind(main, "lstCard", "main.tlu", m_pLstCard) ||
        !Bind(main, "btnChatFace", "main.tlu", face) || !Bind(main, "grdFace", "main.tlu", m_pGrdFace) ||
        !Bind(main, "btnBrow", "main.tlu", brow) || !Bind(main, "grdHeart", "main.tlu", m_pGrdHeart) ||
        !Bind(main, "btnAction", "main.tlu", action) || !Bind(main, "grdAction", "main.tlu", m_pGrdAction))
        return false;
    m_pBtnCard = card;
    m_pBtnChatFace = face;
    m_pBtnBrow = brow;
    m_pBtnAction = action;
    card->evtMouseClick = _OnCardClick;
    m_pLstCard->SetIsChangeColor(false);
    m_pLstCard->evtSelectChange = _OnCardChosen;
    face->evtMouseClick = _OnFaceClick;
    m_pGrdFace->evtSelectChange = _OnFaceChosen;
    brow->evtMouseClick = _OnBrowClick;
    m_pGrdHeart->evtSelectChange = _OnBrowChosen;
    action->evtMouseClick = _OnActionClick;
    m_pGrdAction->evtSelectChange = _OnActionChosen;
    return true;
}

// The list selects row 0 the way a choice of the player does, so the current
// channel follows that row's text.
void CCozeForm::_SelectFirstChannel()
{
    // Reset can call this while no combo is bound, so a null combo or an empty list simply leaves
    // the channel alone.
    CList* rows = m_pCboChannel ? m_pCboChannel->GetList() : nullptr;
    if (!rows || rows->GetItems()->GetCount() == 0)
        return;
    rows->GetItems()->Select(0);
}

void CCozeForm::OnRoadSay(CCharacter* speaker, const char* text)
{
    if (!speaker)
        return;
    // The raw text is tested before the word filter can alter it. An expression is neither stored
    // nor given a bubble.
    const int expression = ExpressionOf(text);
    if (expression >= 0) {
        speaker->GetHeadSay()->SetFaceID(expression);
        return;
    }
    const std::string said = Filtered(text);
    const std::string name = speaker->GetCommName();
    _Store(kChannelLocal, name, said, false);

    const std::string bubbleText = name + ":" + said;
    auto bubble = std::make_unique<CItemEx>(bubbleText.c_str(), GetChannelColor(kChannelLocal));
    // The limit covers name, colon and text together. A 6-byte name with 25 bytes of text makes 32
    // and stays on one line; one byte more splits it, with 7 passed for the name and its colon.
    if (bubbleText.size() > kBubbleBytes) {
        bubble->SetIsMultiLine(true);
        bubble->SplitLines(static_cast<int>(name.size()) + 1);
    }
    // Parsing is switched on only when a '#' occurs in the name or the text.
    if (bubbleText.find('#') != std::string::npos)
        bubble->SetIsParseText(true);
    // The bubble's ownership passes to the speaker's head display.
    speaker->GetHeadSay()->AddItem(std::move(bubble));
}

void CCozeForm::OnPersonalSay(const char* from, const char* to, const char* text)
{
    CCharacter* self = CGameScene::GetMainCha();
    if (!self)
        return;
    const std::string fromName = from ? from : "";
    const std::string toName = to ? to : "";
    const std::string said = Filtered(text);
    // The sender's name decides the direction: a line under the player's own name is an outgoing
    // one, listed under the recipient.
    if (fromName == self->GetCommName()) {
        // A refusal under the player's own name is the automatic answer sent below, so it is not
        // shown as something the player said.
        if (said != kRefusal) {
            AddChatLine(kChannelPrivate, toName, said, true);
            m_PartnerHistory.Add(toName);
        }
    } else if (said == kRefusal) {
        // A partner's refusal is turned into a readable notice naming that partner. Nothing is
        // sent back, so two clients with the channel off cannot answer each other endlessly.
        const std::string notice = g_StringSet.GetString(kTextRefusesPrivate) + fromName +
                                   g_StringSet.GetString(kTextRefusesPrivateEnd);
        AddChatLine(kChannelNotice, "", notice, false);
    } else {
        AddChatLine(kChannelPrivate, fromName, said, false);
        // The line is stored in either case. With the private channel off in the main list, the
        // sender gets the refusal marker and does not enter the partner history.
        if (m_MainReader.IsChannel(kChannelPrivate))
            m_PartnerHistory.Add(fromName);
        else
            CP_PrivateSay(fromName.c_str(), kRefusal);
    }
    UpdateList();
}

void CCozeForm::OnWorldSay(const char* name, const char* text) { _Store(kChannelWorld, name ? name : "", Filtered(text), false); }

void CCozeForm::OnTradeSay(const char* name, const char* text) { _Store(kChannelTrade, name ? name : "", Filtered(text), false); }

void CCozeForm::OnGuildSay(const char* name, const char* text) { _Store(kChannelGuild, name ? name : "", Filtered(text), false); }

void CCozeForm::OnTeamSay(uint32_t commId, const char* text)
{
    CCharacter* self = CGameScene::GetMainCha();
    if (!self)
        return;
    // The player's own line is matched first and needs no team lookup, so it is kept even when no
    // team is found.
    if (commId == self->GetCommID()) {
        _AddTeamLine(self->GetCommName(), text);
        return;
    }
    CTeamMgr* teams = CChat::GetTeamMgr();
    CTeam* team = teams ? teams->GetTeam(CTeamMgr::kTeam) : nullptr;
    CMember* member = team ? team->Find(commId) : nullptr;
    if (!member)
        return;
    _AddTeamLine(member->GetName(), text);
}

void CCozeForm::_AddTeamLine(const std::string& speaker, const char* text)
{
    _Store(kChannelTeam, speaker, Filtered(text), false);
}

void CCozeForm::OnSystemSay(const char* /*name*/, const char* text)
{
    if (!g_pGameApp)
        return;
    // The text goes straight into the notice box, without the word filter and without touching the
    // lists.
    const std::string notice = std::string(g_StringSet.GetString(kTextSystemLine)) + (text ? text : "");
    g_pGameApp->ShowNotice(notice.c_str(), GetChannelColor(kChannelSystem));
}

void CCozeForm::AddSysInfo(const char* text) { _Store(kChannelNotice, "", text ? text : "", false); }

void CCozeForm::_Store(int channel, const std::string& speaker, const std::string& text, bool outgoing)
{
    AddChatLine(channel, speaker, text, outgoing);
    UpdateList();
}

void CCozeForm::UpdateList()
{
    // Each reader advances through the store on its own, so a line taken by one list is still new
    // to the other.
    _Fill(m_MainReader, m_pLstOnSay, true, false);
    _Fill(m_NoticeReader, m_pLstOnSaySystem, false, false);
}

void CCozeForm::RebuildList()
{
    // This pass clears each list and adds at most the first matching line. UpdateList then
    // continues from there with MoveNext until the store is exhausted.
    _Fill(m_MainReader, m_pLstOnSay, true, true);
    _Fill(m_NoticeReader, m_pLstOnSaySystem, false, true);
    UpdateList();
}

// Without its list (the GUI not started) a reader stays where it is; the
// rebuild at Init delivers everything.
void CCozeForm::_Fill(CChatReader& reader, CList* list, bool mainList, bool firstOnly)
{
    if (!list)
        return;
    if (firstOnly) {
        list->GetItems()->Clear();
        if (reader.MoveFirst())
            _AddRows(list, reader.GetLine(), mainList);
        return;
    }
    bool added = false;
    while (reader.MoveNext()) {
        _AddRows(list, reader.GetLine(), mainList);
        added = true;
    }
    // With nothing new the list is left untouched, so its view does not jump.
    if (!added)
        return;
    CListItems* rows = list->GetItems();
    // The limit counts rows, not chat lines: 203 rows lose the top three, which can cut a wrapped
    // line in the middle.
    while (rows->GetCount() > kListRowsMax)
        rows->Del(rows->GetItem(0));
    if (_HoldsView(list))
        list->Refresh();
    else
        ShowLastRows(list);
}

// Rows of at most 44 bytes; continuation rows are indented by six blanks.
void CCozeForm::_AddRows(CList* list, const stChatLine& line, bool mainList)
{
    std::string rest = line.strDisplay;
    bool first = true;
    // The body runs before the test, so an empty line still gets one row.
    do {
        if (!first)
            rest.insert(0, kIndent);
        // CutTextLine takes the row off the front of rest, which is what ends the loop. If each
        // cut takes the full 44 bytes, 100 bytes leave 56, then 62 with the indent leave 18, and
        // the third row holds 24.
        const std::string row = CutTextLine(rest, kRowBytes);
        auto* item = new CItemEx(row.c_str(), GetChannelColor(line.nChannel));
        item->SetAlignment(CItemEx::alignCenter);
        item->SetHeight(kItemHeight);
        item->SetIsParseText(true);
        // Continuation rows carry the speaker's name too, so each row of a wrapped line can be
        // traced to its speaker.
        item->SetName(line.strSpeaker.c_str());
        if (first) {
            const size_t bracket = row.find(']');
            // The coloured part runs through the first ']': a row starting with "[Ann]" has it at
            // index 4 and colours 5 bytes. A main row without a bracket colours none.
            const int prefix = mainList ? (bracket == std::string::npos ? 0 : static_cast<int>(bracket) + 1)
                                        : kNoticePrefixBytes;
            item->SetPrefixColor(prefix, kPrefixColor);
        }
        list->NewItem()->SetBegin(item);
        first = false;
    } while (!rest.empty());
}

// A list keeps its view while the player drags its scroll bar or has
// scrolled back from the end.
bool CCozeForm::_HoldsView(CList* list) const
{
    CScroll* scroll = list->GetScroll();
    if (!scroll || !scroll->IsShowAndEnabled())
        return false;
    // While the button is down, only the pointer's place decides: over the bar the view is held,
    // elsewhere new rows scroll it to the end.
    if (g_pGameApp && g_pGameApp->IsMouseButtonPress(0)) {
        int x = g_pGameApp->GetMouseX();
        int y = g_pGameApp->GetMouseY();
        CGuiRender::I().ScreenToUI(x, y);
        return scroll->InRect(x, y);
    }
    const CScrollRange& range = scroll->GetRange();
    // Both bounds are strict. With a range of 0 to 100, positions 1 to 94 hold the view, while 0
    // and 95 to 100 let it move to the last row.
    return range.GetPosition() > range.GetMin() && range.GetPosition() < range.GetMax() - kScrolledBackMargin;
}

void CCozeForm::Reset()
{
    if (m_pChkChatOn)
        m_pChkChatOn->SetIsChecked(false);
    _HidePopups(nullptr);
    // Set directly as well, because _SelectFirstChannel does nothing when the combo is missing or
    // has no rows.
    m_nCurChannel = kChannelLocal;
    _SelectFirstChannel();
    if (m_pEdtSay)
        m_pEdtSay->SetCaption("");
    for (CList* list : {m_pLstOnSay, m_pLstOnSaySystem})
        if (list)
            list->GetItems()->Clear();
    ClearChatLines();
    m_PartnerHistory.Clear();
    m_SaidHistory.Clear();
    m_bBrowsing = false;
}

bool CCozeForm::IsMouseFree(int x, int y) const
{
    // The parameters are copies, so converting them to interface coordinates does not change the
    // caller's point.
    CGuiRender::I().ScreenToUI(x, y);
    for (CList* list : {m_pLstOnSaySystem, m_pLstOnSay}) {
        CScroll* scroll = list ? list->GetScroll() : nullptr;
        if (scroll && scroll->IsShowAndEnabled() && scroll->InRect(x, y))
            return false;
    }
    return true;
}

void CCozeForm::InsertText(const char* text)
{
    // The cast gives null when nothing has the focus or when the focused control is not an edit;
    // the say box then takes the text.
    auto* edit = dynamic_cast<CEdit*>(CCompent::GetActive());
    if (!edit)
        edit = m_pEdtSay;
    if (!edit)
        return;
    const std::string joined = std::string(edit->GetCaption()) + (text ? text : "");
    // The text goes in whole or not at all: with a limit of 40 and 38 bytes present, adding 3
    // changes nothing.
    if (static_cast<int>(joined.size()) <= edit->GetMaxNum())
        edit->SetCaption(joined.c_str());
}

void CCozeForm::_OnDragBegin(CGuiData* sender, int, int, uint32_t)
{
    CCozeForm& coze = *GetInstance();
    CList* list = sender == coze.m_pDrpTitle ? coze.m_pLstOnSay : coze.m_pLstOnSaySystem;
    if (!list)
        return;
    // Later moves are computed from these two values rather than from the current size, so the
    // offsets do not add up.
    coze.m_nDragStartHeight = list->GetHeight();
    coze.m_nDragStartTop = list->GetTop();
}

// Dragging the main handle resizes the main list and carries the notice list
// on top of it; the notice handle resizes the notice list alone.
void CCozeForm::_OnDragMove(CGuiData* sender, int, int, uint32_t)
{
    CCozeForm& coze = *GetInstance();
    if (!coze.m_pLstOnSay || !coze.m_pLstOnSaySystem)
        return;
    const bool main = sender == coze.m_pDrpTitle;
    CList* list = main ? coze.m_pLstOnSay : coze.m_pLstOnSaySystem;
    const int offset = CDrag::GetDragY();
    // Dragging up gives a negative offset. From height 100 and top 400, an offset of -30 gives
    // height 130 and top 370, so the bottom edge stays at 500.
    const int height = coze.m_nDragStartHeight - offset;
    // A move beyond the limits is ignored, not clamped, so the list keeps the last size that was
    // accepted. The limits themselves are allowed.
    if (height < (main ? kMainListMin : kNoticeListMin) || height > (main ? kMainListMax : kNoticeListMax))
        return;
    list->SetPos(list->GetLeft(), coze.m_nDragStartTop + offset);
    list->SetSize(list->GetWidth(), height);
    ShowLastRows(list);
    PlaceHandle(main ? coze.m_pDrpTitle : coze.m_pDrpTitleSystem, list);
    if (!main)
        return;
    CList* notices = coze.m_pLstOnSaySystem;
    // The notice list keeps its height and its bottom meets the new top of the main list: with
    // that top at 370 and a height of 80 it moves to 290.
    notices->SetPos(notices->GetLeft(), coze.m_nDragStartTop + offset - notices->GetHeight());
    ShowLastRows(notices);
    PlaceHandle(coze.m_pDrpTitleSystem, notices);
}

void CCozeForm::_OnDragEnd(CGuiData* sender, int x, int y, uint32_t key)
{
    // The release point counts as one last move. Both handles are then aligned again, even if that
    // move was refused for its height.
    _OnDragMove(sender, x, y, key);
    CCozeForm& coze = *GetInstance();
    if (!coze.m_pLstOnSay || !coze.m_pLstOnSaySystem)
        return;
    PlaceHandle(coze.m_pDrpTitle, coze.m_pLstOnSay);
    PlaceHandle(coze.m_pDrpTitleSystem, coze.m_pLstOnSaySystem);
}

} // namespace GUI
