// The chat box's input side: sending with the flood rules, the say box's
// history keys, the GM box and the pop-ups around the say box.
#include "app/CGameApp.h"
#include "base/StringSet.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CCombo.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CItemEx.h"
#include "gui/controls/CItemRow.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/core/CForm.h"
#include "net/ActionRequests.h"
#include "net/ChatRequests.h"
#include "platform/Tick.h"
#include "scene/CGameScene.h"
#include "tables/WordFilter.h"
#include "ui/CBoatMgr.h"
#include "ui/CHeadSay.h"
#include "ui/EnterMapTime.h"
#include "ui/social/CChannelSwitchForm.h"
#include "ui/social/CCozeForm.h"
#include "ui/social/UIChat.h"
#include "world/CActor.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

namespace GUI {

namespace {

constexpr int kDialogWords = 1;
constexpr int kMaxTargetName = 16;
constexpr uint32_t kRepeatMs = 1000;
constexpr uint32_t kAfterEntryMs = 60000;
constexpr int kWorldLevel = 10;
constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr int kKeyEnd = 35;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kTextRepeat = 508;
constexpr int kTextWorldLevel = 509;
constexpr int kTextWorldWait = 510;
constexpr int kTextTradeLevel = 511;
constexpr int kTextTradeWait = 512;
constexpr int kTextNoTeam = 513;
constexpr int kTextNoChannel = 514;
constexpr int kTextClearPartners = 515;
constexpr uint32_t kClearPartnersColor = 0xFF7F7F3F;
constexpr uint32_t kRightButton = 0x4;

// The last local line sent and when: kept for the whole process, so a stay
// in the world cannot restart the repeat rule.
std::string g_strLastLocalText;
uint32_t g_dwLastLocalTick = 0;

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Takes the text by value, so the caller's string stays as typed: SendSay keeps the typed text in
// the history and sends the filtered copy.
std::string Filtered(std::string text)
{
    (void)FilterText(kDialogWords, text);
    return text;
}

void ToggleShown(CCompent* control)
{
    if (control)
        control->SetIsShow(!control->GetIsShow());
}

// The world and trade rules: a human of level 10 or more, and a minute in
// the world. Returns the refusal's text, or 0.
int WorldRuleRefusal(int levelText, int waitText)
{
    CCharacter* human = g_stBoatMgr.GetHuman();
    if (!human || human->GetChaAttr().Get(SChaAttr::kLevel) < kWorldLevel)
        return levelText;
    // The unsigned difference stays right when the tick counter wraps. With entry at tick 5000,
    // tick 65000 gives 60000 and is still refused; 65001 is the first to pass.
    if (platform::GetTickCount() - GetEnterMapTime() <= kAfterEntryMs)
        return waitText;
    return 0;
}

} // namespace

// Compares only the first character and returns the bit of the first channel whose prefix starts
// with it, so channels need distinct first characters. Channels without a prefix are skipped, and
// empty or unprefixed text gives kChannelNone.
int CCozeForm::GetChannelByPrefix(const std::string& text)
{
    if (text.empty())
        return kChannelNone;
    for (int i = 0; i < GetChannelCount(); ++i) {
        const std::string prefix = GetChannelPrefix(i);
        if (!prefix.empty() && prefix[0] == text[0])
            return GetChannelBit(i);
    }
    return kChannelNone;
}

// Rebuilds the list only when SetChannel returns true. SendSay calls this after its refusals, so a
// refused line leaves the reader's channels as they were.
void CCozeForm::_SwitchOn(int channel)
{
    if (m_MainReader.SetChannel(channel, true, true))
        RebuildList();
}

// Handles a blank line and a private line first, each with its own return. Other lines take their
// channel from the prefix, or else from m_nCurChannel, and the switch applies that channel's
// rules. The text enters the history before those rules run, so a refused line can still be
// recalled.
void CCozeForm::SendSay()
{
    if (!CGameScene::GetMainCha() || !m_pEdtSay)
        return;
    std::string text = m_pEdtSay->GetCaption();
    if (IsBlank(text)) {
        for (CList* list : {m_pLstOnSaySystem, m_pLstOnSay})
            if (list)
                list->OnKeyDown(kKeyEnd);
        return;
    }
    int channel = GetChannelByPrefix(text);
    if (channel == kChannelPrivate) {
        // In "@Ann hi" the blank is at 4, so the name is substr(1, 3), "Ann", and the message is
        // "hi". Without a blank, or with nothing after it, the line stays as it is for the player
        // to finish.
        const size_t blank = text.find(' ');
        if (blank == std::string::npos)
            return;
        const std::string name = text.substr(1, blank - 1);
        const std::string message = text.substr(blank + 1);
        if (message.empty())
            return;
        const std::string filtered = Filtered(message);
        if (name.empty() || name.size() > kMaxTargetName)
            return;
        // Only the message is remembered, so recalling it brings back a line without the "@name"
        // in front.
        m_SaidHistory.Add(message);
        m_bBrowsing = false;
        _SwitchOn(kChannelPrivate);
        CP_PrivateSay(name.c_str(), filtered.c_str());
        m_pEdtSay->SetCaption(("@" + name + " ").c_str());
        return;
    }
    // A prefix picks the channel for this line alone and leaves m_nCurChannel unchanged. One
    // character goes, because the match was on one character.
    if (channel != kChannelNone)
        text.erase(0, 1);
    else
        channel = m_nCurChannel;
    // Catches Enter on a lone prefix, which the blank test lets through and which an earlier send
    // may have left in the line.
    if (text.empty())
        return;
    m_SaidHistory.Add(text);
    m_bBrowsing = false;

    switch (channel) {
    case kChannelLocal: {
        const uint32_t now = platform::GetTickCount();
        // A refused repeat does not renew the tick, so the second counts from the last line sent:
        // a text equal to the stored one is refused after 999 ms and passes after 1000. The
        // unsigned subtraction survives a wrap of the counter.
        if (text == g_strLastLocalText && now - g_dwLastLocalTick < kRepeatMs) {
            AddSysInfo(g_StringSet.GetString(kTextRepeat));
            break;
        }
        _SwitchOn(kChannelLocal);
        const std::string filtered = Filtered(text);
        CS_Say(filtered.c_str());
        g_strLastLocalText = filtered;
        g_dwLastLocalTick = now;
        break;
    }
    case kChannelWorld:
    case kChannelTrade: {
        const bool world = channel == kChannelWorld;
        // The refusal is a text id, and 0 means allowed. The break still reaches the final
        // SetCaption, so a refused line leaves the edit and remains only in the history.
        if (const int refusal = world ? WorldRuleRefusal(kTextWorldLevel, kTextWorldWait)
                                      : WorldRuleRefusal(kTextTradeLevel, kTextTradeWait)) {
            AddSysInfo(g_StringSet.GetString(refusal));
            break;
        }
        _SwitchOn(channel);
        const std::string filtered = Filtered(text);
        world ? CP_WorldSay(filtered.c_str()) : CP_TradeSay(filtered.c_str());
        break;
    }
    case kChannelTeam: {
        const std::string filtered = Filtered(text);
        if (filtered.empty())
            break;
        CTeamMgr* teams = CChat::GetTeamMgr();
        CTeam* team = teams ? teams->GetTeam(CTeamMgr::kTeam) : nullptr;
        // A missing manager, a missing team and an empty team all end in the same refusal.
        if (!team || team->GetCount() < 1) {
            AddSysInfo(g_StringSet.GetString(kTextNoTeam));
            break;
        }
        _SwitchOn(kChannelTeam);
        CP_TeamSay(filtered.c_str());
        break;
    }
    case kChannelGuild:
        _SwitchOn(kChannelGuild);
        CP_GuildSay(Filtered(text).c_str());
        break;
    case kChannelNotice:
    case kChannelSystem:
        break;
    // Reached with kChannelNone, when the line has no prefix and no channel is chosen. Returning
    // instead of breaking keeps the typed text in the edit.
    default:
        AddSysInfo(g_StringSet.GetString(kTextNoChannel));
        return;
    }
    // Putting the prefix back keeps the next line on the same channel, even if that is not
    // m_nCurChannel. After a local line the edit is empty, so the next line follows m_nCurChannel.
    m_pEdtSay->SetCaption(channel == kChannelLocal ? "" : GetChannelPrefix(GetChannelIndex(channel)).c_str());
}

// Starts a fresh private line: typed text is dropped, the edit gets the focus and the name joins
// the partner history. SetSayTarget keeps the text and touches neither focus nor history.
void CCozeForm::StartPrivateSay(const char* name)
{
    if (!name || !*name || !m_pEdtSay)
        return;
    m_pEdtSay->SetCaption(("@" + std::string(name) + " ").c_str());
    CCompent::SetActive(m_pEdtSay);
    m_PartnerHistory.Add(name);
}

// Swaps the target and keeps the message: with "Bob", both "@Ann hello" and a plain "hello" become
// "@Bob hello". A bare "@Ann" has no message to keep.
void CCozeForm::SetSayTarget(const char* name)
{
    if (!name || !*name || !m_pEdtSay)
        return;
    std::string rest = m_pEdtSay->GetCaption();
    const int channel = GetChannelByPrefix(rest);
    if (channel == kChannelPrivate) {
        const size_t blank = rest.find(' ');
        rest = blank == std::string::npos || blank == 0 ? "" : rest.substr(blank + 1);
    } else if (channel != kChannelNone) {
        rest.erase(0, 1);
    }
    const std::string target = "@" + std::string(name) + " ";
    const std::string joined = target + rest;
    // When target and message together exceed the edit's limit, the message is dropped whole and
    // the target alone is set.
    m_pEdtSay->SetCaption(static_cast<int>(joined.size()) > m_pEdtSay->GetMaxNum() ? target.c_str()
                                                                                     : joined.c_str());
}

// The first key after a send shows the last entry, whichever direction was asked; later keys step
// from there. When a move fails, as with an empty history, the edit is left unchanged.
void CCozeForm::_Browse(bool older)
{
    if (!m_bBrowsing) {
        if (!m_SaidHistory.MoveLast())
            return;
        m_bBrowsing = true;
    } else if (!(older ? m_SaidHistory.MovePrev() : m_SaidHistory.MoveNext())) {
        return;
    }
    m_pEdtSay->SetCaption(m_SaidHistory.GetCurrent().c_str());
}

// Sets the face on the player's own head and sends it as text, so 3 goes out as "***3". Calling
// CS_Say directly bypasses the repeat rule and the history.
void CCozeForm::_SayExpression(int n)
{
    CCharacter* self = CGameScene::GetMainCha();
    if (!self)
        return;
    self->GetHeadSay()->SetFaceID(n);
    char text[16];
    std::snprintf(text, sizeof(text), "***%d", n);
    CS_Say(text);
}

std::array<CCompent*, 4> CCozeForm::_Popups() const { return {m_pLstCard, m_pGrdFace, m_pGrdHeart, m_pGrdAction}; }

// Null entries are skipped. With a popup to keep, the channel drop-down closes along with the
// others; with null the four popups close and the drop-down is left alone, so _OnChatOnChange
// closes it itself.
void CCozeForm::_HidePopups(const CCompent* keep)
{
    for (CCompent* popup : _Popups())
        if (popup && popup != keep)
            popup->SetIsShow(false);
    if (keep && m_pCboChannel && m_pCboChannel->GetList())
        m_pCboChannel->GetList()->SetIsShow(false);
}

bool CCozeForm::HideShownPopups()
{
    const std::array<CCompent*, 4> popups = _Popups();
    std::vector<CCompent*> shown;
    // The visible popups are gathered before any is hidden, because the return value tells whether
    // something was open.
    std::copy_if(popups.begin(), popups.end(), std::back_inserter(shown),
                 [](CCompent* popup) { return popup && popup->GetIsShow(); });
    if (CCompent* channels = m_pCboChannel ? m_pCboChannel->GetList() : nullptr; channels && channels->GetIsShow())
        shown.push_back(channels);
    for (CCompent* popup : shown)
        popup->SetIsShow(false);
    return !shown.empty();
}

void CCozeForm::_RebuildCards()
{
    CListItems* rows = m_pLstCard->GetItems();
    rows->Clear();
    for (const std::string& partner : m_PartnerHistory.GetTexts())
        m_pLstCard->Add(partner.c_str());
    // This row is stored as the list's pointer, by which _OnCardChosen tells it from a partner's
    // row. Clear() dropped the earlier row, so the pointer must be set again on each rebuild.
    CItemRow* clear = rows->Add(g_StringSet.GetString(kTextClearPartners), kClearPartnersColor);
    m_pLstCard->SetPointer(clear);
    m_pLstCard->Refresh();
}

bool CCozeForm::_OnExpressionKey(int& key)
{
    if (g_pGameApp && g_pGameApp->IsCtrlPress() && key >= '0' && key <= '9')
        GetInstance()->_SayExpression(key - '0');
    return false;
}

void CCozeForm::_OnSayEnter(CGuiData*) { GetInstance()->SendSay(); }

void CCozeForm::_OnSayKeyDown(CGuiData*, int& key)
{
    // Page keys go to the chat list while the typing stays in the say line; Up and Down walk the
    // history unless Shift is held.
    CCozeForm& coze = *GetInstance();
    if ((key == kKeyPageUp || key == kKeyPageDown) && coze.m_pLstOnSay)
        coze.m_pLstOnSay->OnKeyDown(key);
    else if ((key == kKeyUp || key == kKeyDown) && !_IsShiftHeld())
        coze._Browse(key == kKeyUp);
}

// Shift with Up or Down zooms the camera while held; the say line, which
// holds the keys, keeps the text typed there.
bool CCozeForm::_IsShiftHeld() { return g_pGameApp && g_pGameApp->IsShiftPress(); }

void CCozeForm::_OnGMBeforeShow(CForm*, bool& show)
{
    CCharacter* self = CGameScene::GetMainCha();
    if (self && self->GetGMLevel() == 0)
        show = false;
}

// The server decides; the box still sends nothing for a player who is no GM.
void CCozeForm::_OnGMEnter(CGuiData*)
{
    CCozeForm& coze = *GetInstance();
    CCharacter* self = CGameScene::GetMainCha();
    const std::string text = coze.m_pEdtGMSay->GetCaption();
    if (!self || self->GetGMLevel() == 0 || IsBlank(text))
        return;
    CP_GmSay(text.c_str());
    coze.m_pEdtGMSay->SetCaption("");
}

// The combo's text must equal a channel name exactly. Without a match the channel is kChannelNone,
// and SendSay then refuses unprefixed lines. Any text in the say line is replaced by the prefix.
void CCozeForm::_OnChannelChosen(CGuiData*)
{
    CCozeForm& coze = *GetInstance();
    const std::string text = coze.m_pCboChannel->GetText();
    coze.m_nCurChannel = kChannelNone;
    for (int channel : {kChannelLocal, kChannelTeam, kChannelGuild, kChannelTrade, kChannelWorld})
        if (text == GetChannelName(channel)) {
            coze.m_nCurChannel = channel;
            break;
        }
    if (coze.m_pEdtSay)
        coze.m_pEdtSay->SetCaption(GetChannelPrefix(GetChannelIndex(coze.m_nCurChannel)).c_str());
}

void CCozeForm::_OnChannelPressed(CGuiData*, int, int, uint32_t) { GetInstance()->_HidePopups(nullptr); }

void CCozeForm::_OnListMouse(CGuiData*, int, int, uint32_t key)
{
    if (!(key & kRightButton))
        return;
    CCozeForm& coze = *GetInstance();
    CItemRow* row = coze.m_pLstOnSay->GetSelectItem();
    // Rows whose first item is not a CItemEx give null here and are ignored, as is a row with the
    // player's own name.
    auto* item = row ? dynamic_cast<CItemEx*>(row->GetBegin()) : nullptr;
    CCharacter* self = CGameScene::GetMainCha();
    if (item && (!self || item->GetName() != self->GetCommName()))
        coze.SetSayTarget(item->GetName().c_str());
}

void CCozeForm::_OnChatOnChange(CGuiData*)
{
    GetInstance()->_HidePopups(nullptr);
    if (CCombo* combo = GetInstance()->m_pCboChannel; combo && combo->GetList())
        combo->GetList()->SetIsShow(false);
    CChannelSwitchForm::GetInstance()->Toggle();
}

void CCozeForm::_OnCardClick(CGuiData*, int, int, uint32_t)
{
    CCozeForm& coze = *GetInstance();
    coze._RebuildCards();
    // Toggling comes first and _HidePopups then spares this list, so a second click closes it. The
    // face, brow and action buttons work the same way.
    ToggleShown(coze.m_pLstCard);
    coze._HidePopups(coze.m_pLstCard);
}

void CCozeForm::_OnCardChosen(CGuiData*)
{
    CCozeForm& coze = *GetInstance();
    coze.m_pLstCard->SetIsShow(false);
    CItemRow* row = coze.m_pLstCard->GetSelectItem();
    CItemObj* item = row ? row->GetBegin() : nullptr;
    if (!item || !*item->GetString())
        return;
    // Choosing the clear row empties only the history; the rows themselves go at the next
    // _OnCardClick.
    if (row == coze.m_pLstCard->GetPointer())
        coze.m_PartnerHistory.Clear();
    else
        coze.SetSayTarget(item->GetString());
}

void CCozeForm::_OnFaceClick(CGuiData*, int, int, uint32_t)
{
    CCozeForm& coze = *GetInstance();
    ToggleShown(coze.m_pGrdFace);
    coze._HidePopups(coze.m_pGrdFace);
}

void CCozeForm::_OnFaceChosen(CGuiData*)
{
    CCozeForm& coze = *GetInstance();
    coze.m_pGrdFace->SetIsShow(false);
    const int index = coze.m_pGrdFace->GetSelectIndex();
    const int length = static_cast<int>(std::string(coze.m_pEdtSay->GetCaption()).size());
    // A code such as "#05" takes three characters: with a limit of 60, a line of 57 still has room
    // and a line of 58 does not.
    if (!coze.m_pGrdFace->GetSelectItem() || index < 0 || length > coze.m_pEdtSay->GetMaxNum() - 3)
        return;
    CCompent::SetActive(coze.m_pEdtSay);
    char code[16];
    std::snprintf(code, sizeof(code), "#%02d", index);
    coze.m_pEdtSay->ReplaceSel(code);
}

void CCozeForm::_OnBrowClick(CGuiData*, int, int, uint32_t)
{
    CCozeForm& coze = *GetInstance();
    ToggleShown(coze.m_pGrdHeart);
    coze._HidePopups(coze.m_pGrdHeart);
}

void CCozeForm::_OnBrowChosen(CGuiData*)
{
    CCozeForm& coze = *GetInstance();
    if (!CGameScene::GetMainCha())
        return;
    coze.m_pGrdHeart->SetIsShow(false);
    // The grid index is the expression number, in the same numbering as Ctrl with a digit.
    if (coze.m_pGrdHeart->GetSelectItem() && coze.m_pGrdHeart->GetSelectIndex() >= 0)
        coze._SayExpression(coze.m_pGrdHeart->GetSelectIndex());
}

void CCozeForm::_OnActionClick(CGuiData*, int, int, uint32_t)
{
    CCozeForm& coze = *GetInstance();
    ToggleShown(coze.m_pGrdAction);
    coze._HidePopups(coze.m_pGrdAction);
}

void CCozeForm::_OnActionChosen(CGuiData*)
{
    CCozeForm& coze = *GetInstance();
    CCharacter* self = CGameScene::GetMainCha();
    if (!self)
        return;
    coze.m_pGrdAction->SetIsShow(false);
    CGraph* picture = coze.m_pGrdAction->GetSelectItem();
    // The pose number comes from the picture's nTag, not from its place in the grid.
    if (picture && self->GetActor())
        self->GetActor()->PlayPose(picture->nTag, true, true);
}

} // namespace GUI
