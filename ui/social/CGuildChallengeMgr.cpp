/*
 * Runs the bidding on a board of three ranked slots, where a lower index is the better rank.
 * SetBoard copies the server's board into the labels and into m_nMoney and m_bClosed, which the
 * later checks read. A bid then passes through a chain of callbacks: Charge checks the slot and
 * opens the number box, _OnBidNumber checks the amount and asks for confirmation, and
 * _OnBidConfirm sends it. The boxes carry no slot, so m_nSelected and m_nBid hold the state
 * between these steps. Init must have found the controls before a charge can start.
 */
#include "ui/social/CGuildChallengeMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GuildRequests.h"
#include "scene/CGameScene.h"
#include "ui/CBoxMgr.h"
#include "world/CCharacter.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace GUI {
namespace {

constexpr const char* kFormName = "frmGuildPK";
constexpr int kTextNoForm = 560;
constexpr int kTextNoControl = 561;
constexpr int kTextConfirm = 583;
constexpr int kTextSlotClosed = 584;
constexpr int kTextAlreadyOnBoard = 585;
constexpr int kTextOwnSlot = 586;
constexpr int kTextBetterSlot = 587;
constexpr int kTextOwnChallenger = 588;
constexpr int kTextAskAmount = 589;
constexpr int kTextBelowMinimum = 590;
constexpr int kTextBelowRaise = 591;
constexpr int kTextTooHigh = 592;
// The minimum for an empty slot, by rank; Charge also offers it as the suggested amount.
constexpr int32_t kFirstBid[CGuildChallengeMgr::kSlots] = {5000000, 3000000, 1000000};

void Message(int textId) { CGameApp::MsgBox("%s", Text(textId)); }

template <typename Control>
Control* FindControl(CForm* form, const char* name)
{
    return dynamic_cast<Control*>(form->Find(name));
}

} // namespace

bool CGuildChallengeMgr::Init()
{
    // Clears the pointers first, so a repeated Init that fails part way keeps none from the
    // earlier run.
    End();
    m_pForm = CFormMgr::I().Find(kFormName);
    if (!m_pForm) {
        LG("gui", "%s", Text(kTextNoForm));
        return false;
    }
    for (int i = 0; i < kSlots; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "labGuildName%d", i);
        if (!(m_pGuildName[i] = FindControl<CLabel>(m_pForm, name)))
            return Error(Text(kTextNoControl), kFormName, name);
        std::snprintf(name, sizeof(name), "labChallenger%d", i);
        if (!(m_pChallenger[i] = FindControl<CLabel>(m_pForm, name)))
            return Error(Text(kTextNoControl), kFormName, name);
        std::snprintf(name, sizeof(name), "labMoney%d", i);
        if (!(m_pMoney[i] = FindControl<CLabel>(m_pForm, name)))
            return Error(Text(kTextNoControl), kFormName, name);
        std::snprintf(name, sizeof(name), "btnCharge%d", i);
        if (!(m_pCharge[i] = FindControl<CTextButton>(m_pForm, name)))
            return Error(Text(kTextNoControl), kFormName, name);
    }
    // The click event passes no slot number, so each button has its own handler. They are hooked
    // only after every control was found.
    m_pCharge[0]->evtMouseClick = _OnCharge0;
    m_pCharge[1]->evtMouseClick = _OnCharge1;
    m_pCharge[2]->evtMouseClick = _OnCharge2;
    return true;
}

void CGuildChallengeMgr::End()
{
    m_pForm = nullptr;
    for (int i = 0; i < kSlots; ++i)
        m_pChallenger[i] = m_pMoney[i] = m_pGuildName[i] = nullptr;
    std::fill(std::begin(m_pCharge), std::end(m_pCharge), nullptr);
}

void CGuildChallengeMgr::SetBoard(const stGuildChallengeBoard& board)
{
    m_Board = board;
    for (int i = 0; i < kSlots; ++i) {
        const stGuildChallengeBoard::Slot& slot = board.slots[i];
        if (m_pCharge[i])
            m_pCharge[i]->SetIsEnabled(board.chOpen == 1);
        // An unused slot gets -1 as its money, whatever the message holds there. Charge, CheckBid
        // and _OnBidConfirm use that mark to tell a first bid from a raise, and an unused slot
        // never counts as closed.
        const bool used = slot.chUsed != 0;
        m_nMoney[i] = used ? static_cast<int32_t>(slot.nMoney) : -1;
        m_bClosed[i] = used && slot.chClosed == 1;
        if (!m_pGuildName[i])
            continue;
        m_pGuildName[i]->SetCaption(used ? slot.szGuild : "");
        m_pChallenger[i]->SetCaption(used ? slot.szChallenger : "");
        m_pMoney[i]->SetCaption(used ? GroupedAmount(m_nMoney[i]).c_str() : "");
    }
}

void CGuildChallengeMgr::Show(bool show)
{
    if (m_pForm)
        m_pForm->SetIsShow(show);
}

bool CGuildChallengeMgr::IsShown() const { return m_pForm && m_pForm->GetIsShow(); }

bool CGuildChallengeMgr::IsChargeEnabled(int slot) const
{
    return IsSlot(slot) && m_pCharge[slot] && m_pCharge[slot]->GetIsEnabled();
}

// Compares with the label captions, not with m_Board, so it finds only what SetBoard has written
// to the labels.
int CGuildChallengeMgr::_SlotOfGuild(const char* name) const
{
    for (int i = 0; i < kSlots; ++i)
        if (m_pGuildName[i] && std::strcmp(m_pGuildName[i]->GetCaption(), name) == 0)
            return i;
    return -1;
}

void CGuildChallengeMgr::Charge(int slot)
{
    const CCharacter* main = CGameScene::GetMainCha();
    if (!main || !IsSlot(slot) || !m_pGuildName[slot])
        return;
    const char* ownGuild = main->GetGuildName();
    if (m_bClosed[slot])
        return Message(kTextSlotClosed);
    const bool empty = m_nMoney[slot] == -1;
    const int onBoard = _SlotOfGuild(ownGuild);
    // A guild that already holds a slot cannot open an empty one; it can only raise on a taken
    // slot of better rank.
    if (empty && onBoard != -1)
        return Message(kTextAlreadyOnBoard);
    if (!empty && onBoard == slot)
        return Message(kTextOwnSlot);
    // A lower index ranks higher: a guild in slot 0 is refused on a taken slot 2, while a guild in
    // slot 2 may go on to bid for slot 0.
    if (!empty && onBoard != -1 && onBoard < slot)
        return Message(kTextBetterSlot);
    if (std::strcmp(m_pChallenger[slot]->GetCaption(), ownGuild) == 0)
        return Message(kTextOwnChallenger);
    m_nSelected = slot;
    // An empty slot 1 suggests 3000000; a slot taken at 5000000 suggests 5050000. Both are the
    // lowest amounts that CheckBid accepts for them.
    const int32_t suggestion = empty ? kFirstBid[slot] : m_nMoney[slot] + kRaiseStep;
    stNumberBox* box = CBoxMgr::ShowNumberBox(_OnBidNumber, -1, Text(kTextAskAmount), false, true);
    if (box && box->edtNumber)
        box->edtNumber->SetCaption(std::to_string(suggestion).c_str());
}

bool CGuildChallengeMgr::CheckBid(int32_t amount)
{
    // CheckBid depends on the slot that Charge selected and refuses when there is none.
    if (!IsSlot(m_nSelected))
        return false;
    if (m_nMoney[m_nSelected] == -1 && amount < kFirstBid[m_nSelected]) {
        Message(kTextBelowMinimum);
        return false;
    }
    if (m_nMoney[m_nSelected] != -1 && amount < m_nMoney[m_nSelected] + kRaiseStep) {
        Message(kTextBelowRaise);
        return false;
    }
    // The limit itself is refused, so 1999999999 is the highest amount that can pass this test.
    if (amount >= kBidLimit) {
        Message(kTextTooHigh);
        return false;
    }
    return true;
}

void CGuildChallengeMgr::_OnCharge0(CGuiData*, int, int, uint32_t) { g_stGuildChallengeMgr.Charge(0); }
void CGuildChallengeMgr::_OnCharge1(CGuiData*, int, int, uint32_t) { g_stGuildChallengeMgr.Charge(1); }
void CGuildChallengeMgr::_OnCharge2(CGuiData*, int, int, uint32_t) { g_stGuildChallengeMgr.Charge(2); }

void CGuildChallengeMgr::_OnBidNumber(CCompent* sender, int result, int, int, uint32_t)
{
    CGuildChallengeMgr& board = g_stGuildChallengeMgr;
    if (result != kAnswerYes) {
        board.m_nSelected = -1;
        return;
    }
    CForm* form = sender ? sender->GetForm() : nullptr;
    // The cast is unchecked and relies on the form's pointer being a stNumberBox, so this handler
    // belongs on number boxes only.
    const auto* box = form ? static_cast<const stNumberBox*>(form->GetPointer()) : nullptr;
    if (!box || !IsSlot(board.m_nSelected))
        return;
    const int32_t amount = CBoxMgr::GetNumber(box);
    if (!board.CheckBid(amount))
        return;
    board.m_nBid = amount;
    const std::string question = FormatMessageText(Text(kTextConfirm), GroupedAmount(amount));
    CBoxMgr::ShowSelectBox(_OnBidConfirm, question.c_str(), true);
}

void CGuildChallengeMgr::_OnBidConfirm(CCompent*, int result, int, int, uint32_t)
{
    CGuildChallengeMgr& board = g_stGuildChallengeMgr;
    const int slot = board.m_nSelected;
    // The selection is taken and reset before the answer is looked at, so a refusal ends it as
    // well.
    board.m_nSelected = -1;
    if (result != kAnswerYes || !IsSlot(slot) || board.m_nBid == -1)
        return;
    // The server counts slots from 1: slot 0 is sent as 1.
    const uint8_t number = static_cast<uint8_t>(slot + 1);
    if (board.m_nMoney[slot] == -1)
        CS_GuildChallenge(number, static_cast<uint32_t>(board.m_nBid));
    else
        CS_GuildChallengeRaise(number, static_cast<uint32_t>(board.m_nBid));
    board.m_nBid = -1;
}

} // namespace GUI
