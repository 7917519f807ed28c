/*
 * Shows the ships an NPC offers as memo rows and turns a click into one of three requests. Init
 * binds the controls and hooks static callbacks, which reach the live object through s_pInstance.
 * ShowList stores the mode and fills the memo; a click then runs _OnRow and Choose, which reads
 * the stored mode, NPC id and kind, so these must be set before the player picks.
 */
#include "scene/NpcShipForm.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"

#include <algorithm>

using namespace GUI;

namespace {

constexpr int kWorldTemplete = 1;

// What a row choice sends in each list mode.
enum class Pick { A, B, C, None };
// Modes 1 and 4 to 7 share C, the only request that also carries the kind. Mode 2 and unknown
// modes send nothing.
Pick PickOfMode(int mode)
{
    switch (mode) {
    case 0: return Pick::A;
    case 3: return Pick::B;
    case 1:
    case 4:
    case 5:
    case 6:
    case 7: return Pick::C;
    default: return Pick::None;
    }
}

} // namespace

NpcShipForm::NpcShipForm() { s_pInstance = this; }

// The callbacks reach the list only through the registered pointer.
NpcShipForm::~NpcShipForm()
{
    // A newer list may have registered since; its pointer must survive the end of an older one.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

bool NpcShipForm::Init(CGameScene* scene)
{
    m_pScene = scene;
    m_pFormMgr = &CFormMgr::I();
    m_pForm = m_pFormMgr->FindInTemplete("frmNPCShip", kWorldTemplete);
    if (!m_pForm) {
        LG("init", "msgShipFactory Load error: %s\n", "npcShip");
        return false;
    }
    m_pMemo = dynamic_cast<CMemo*>(m_pForm->Find("memCtrl"));
    if (m_pMemo)
        m_pMemo->evtMouseDown = _OnRow;
    else
        LG("init", "msgShipFactory Load error: %s\n", "memCtrl");
    m_pBtnClose = dynamic_cast<CTextButton*>(m_pForm->Find("btnClose"));
    if (m_pBtnClose)
        m_pBtnClose->evtMouseClick = _OnDismiss;
    else
        LG("init", "msgShipFactory Load error: %s\n", "btnClose");
    m_pBtnNo = dynamic_cast<CTextButton*>(m_pForm->Find("btnNo"));
    if (m_pBtnNo)
        m_pBtnNo->evtMouseClick = _OnDismiss;
    else
        LG("init", "msgShipFactory Load error: %s\n", "btnNo");
    // Missing buttons are only logged, since the list still works without them.
    return m_pMemo != nullptr;
}

void NpcShipForm::ShowList(int count, const char* const* names, int mode)
{
    m_nMode = mode;
    if (!m_pForm || !m_pMemo)
        return;
    if (count > CMemo::kMaxSectionRows) {
        LG("error", "npcShip: %d ships listed, the list shows the first %d\n", count, CMemo::kMaxSectionRows);
        count = CMemo::kMaxSectionRows;
    }
    // Null names or a negative count give an empty list, which is still shown.
    count = names ? std::max(count, 0) : 0;
    m_pMemo->Reset();
    m_pMemo->Clear();
    m_pMemo->SetCaption(Text(kCaptionText));
    m_pMemo->SetIsItemRow(true);
    m_pMemo->SetItemRowNum(count);
    for (int i = 0; i < count; ++i)
        m_pMemo->AddItemRowContent(i, names[i] ? names[i] : "", "");
    m_pMemo->ProcessCaption();
    m_pForm->Refresh();
    m_pForm->Show();
}

void NpcShipForm::Choose(int row)
{
    if (row < 0)
        return;
    // The request carries the row as one byte: row 3 in mode 0 sends CS_NpcShipPickA with index 3.
    const uint8_t index = static_cast<uint8_t>(row);
    switch (PickOfMode(m_nMode)) {
    case Pick::A: CS_NpcShipPickA(m_dwNpcID, index); break;
    case Pick::B: CS_NpcShipPickB(m_dwNpcID, index); break;
    case Pick::C: CS_NpcShipPickC(m_dwNpcID, m_byKind, index); break;
    case Pick::None: break;
    }
    // Runs for Pick::None too, so the form goes away even when nothing was sent.
    if (m_pForm)
        m_pForm->Dismiss();
}

void NpcShipForm::Close()
{
    if (m_pForm && m_pForm->GetIsShow())
        m_pForm->Close();
}

void NpcShipForm::_OnRow(CMemo* sender)
{
    if (s_pInstance && sender && sender->GetIsItemRow())
        s_pInstance->Choose(sender->GetSelectItem());
}

void NpcShipForm::_OnDismiss(CGuiData*, int, int, uint32_t)
{
    if (s_pInstance && s_pInstance->m_pForm)
        s_pInstance->m_pForm->Dismiss();
}
