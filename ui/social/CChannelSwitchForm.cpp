/*
 * Runs the form frmForbid, whose check boxes mirror and change what the chat box shows. Init finds
 * the form and its boxes and hooks their events; Toggle copies the chat box's present state into
 * the boxes before it shows the form. A channel box then writes to the main reader and the system
 * box shows or hides the notice list, both ending in RebuildList. The handlers are static and
 * reach the form through GetInstance.
 */
#include "ui/social/CChannelSwitchForm.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CList.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "ui/social/CCozeForm.h"

namespace GUI {

namespace {

constexpr int kTextNoForm = 577;
constexpr int kTextNoControl = 578;
constexpr int kTextNoticesShown = 503;
constexpr int kTextNoticesHidden = 504;



} // namespace

bool CChannelSwitchForm::Init()
{
    m_pFrmForbid = CFormMgr::I().Find("frmForbid");
    if (!m_pFrmForbid)
        return EmptyTextHook(FormatMessageText(g_StringSet.GetString(kTextNoForm), "main.tlu", "frmForbid"));
    m_pFrmForbid->evtLost = _OnLost;
    // Pairs each control's name with the address of its member, so one loop can fill all seven.
    const struct {
        const char* name;
        CCheckBox** box;
    } kBoxes[] = {{"chkPersonal", &m_pChkPersonal}, {"chkNear", &m_pChkNear},   {"chkSystem", &m_pChkSystem},
                  {"chkTeam", &m_pChkTeam},         {"chkGuild", &m_pChkGuild}, {"chkWorld", &m_pChkWorld},
                  {"chkTrade", &m_pChkTrade}};
    for (const auto& entry : kBoxes) {
        *entry.box = dynamic_cast<CCheckBox*>(m_pFrmForbid->Find(entry.name));
        if (!*entry.box)
            return EmptyTextHook(FormatMessageText(g_StringSet.GetString(kTextNoControl), "main.tlu",
                                                   m_pFrmForbid->GetName().c_str(), entry.name));
    }
    // Hooked in a second pass, once every box is found, because _OnChannelBox tells the sender
    // apart by comparing it with these members.
    for (const auto& entry : kBoxes)
        (*entry.box)->evtCheckChange = *entry.box == m_pChkSystem ? _OnSystemBox : _OnChannelBox;
    return true;
}

void CChannelSwitchForm::End()
{
    // Toggle and _OnLost test the form for null, so after this neither touches it.
    m_pFrmForbid = nullptr;
    m_pChkPersonal = m_pChkNear = m_pChkSystem = m_pChkTeam = m_pChkGuild = m_pChkWorld = m_pChkTrade = nullptr;
}

void CChannelSwitchForm::Toggle()
{
    if (!m_pFrmForbid)
        return;
    CCozeForm& coze = *CCozeForm::GetInstance();
    CCheckBox* chatOn = coze.GetChatOnCheck();
    // A shown form is closed, and the chat box's own check box is cleared with it so the two
    // agree.
    if (m_pFrmForbid->GetIsShow()) {
        if (chatOn)
            chatOn->SetIsChecked(false);
        m_pFrmForbid->SetIsShow(false);
        return;
    }
    const CChatReader& reader = coze.GetMainReader();
    m_pChkPersonal->SetIsChecked(reader.IsChannel(kChannelPrivate));
    m_pChkNear->SetIsChecked(reader.IsChannel(kChannelLocal));
    m_pChkTeam->SetIsChecked(reader.IsChannel(kChannelTeam));
    m_pChkGuild->SetIsChecked(reader.IsChannel(kChannelGuild));
    m_pChkWorld->SetIsChecked(reader.IsChannel(kChannelWorld));
    m_pChkTrade->SetIsChecked(reader.IsChannel(kChannelTrade));
    // The system box stands for no channel of the reader: it shows whether the notice list is
    // visible, and is clear when there is no list.
    m_pChkSystem->SetIsChecked(coze.GetNoticeList() && coze.GetNoticeList()->GetIsShow());
    if (chatOn)
        chatOn->SetIsChecked(true);
    m_pFrmForbid->Show();
}

// The chat box's check box leaves its mouse-over state through a move one
// pixel above and left of it.
// The form given is the one that takes the activation: the filter itself is
// what closes.
void CChannelSwitchForm::_OnLost(CForm*)
{
    if (CCheckBox* chatOn = CCozeForm::GetInstance()->GetChatOnCheck()) {
        chatOn->SetIsChecked(false);
        chatOn->MouseRun(chatOn->GetX() - 1, chatOn->GetY() - 1, 0);
    }
    if (CForm* filter = GetInstance()->m_pFrmForbid)
        filter->SetIsShow(false);
}

void CChannelSwitchForm::_OnChannelBox(CGuiData* sender)
{
    const CChannelSwitchForm& self = *GetInstance();
    auto* box = static_cast<CCheckBox*>(sender);
    // The last arm takes the trade box without a test, so another box hooked to this handler would
    // switch the trade channel until it gets an arm of its own.
    const int channel = box == self.m_pChkPersonal ? kChannelPrivate
                        : box == self.m_pChkNear   ? kChannelLocal
                        : box == self.m_pChkTeam   ? kChannelTeam
                        : box == self.m_pChkGuild  ? kChannelGuild
                        : box == self.m_pChkWorld  ? kChannelWorld
                                                   : kChannelTrade;
    CCozeForm& coze = *CCozeForm::GetInstance();
    coze.GetMainReader().SetChannel(channel, box->GetIsChecked(), true);
    coze.RebuildList();
}

void CChannelSwitchForm::_OnSystemBox(CGuiData* sender)
{
    CCozeForm& coze = *CCozeForm::GetInstance();
    const bool show = static_cast<CCheckBox*>(sender)->GetIsChecked();
    // List and handle are tested apart, as either may be absent; the line telling of the change is
    // added in both cases.
    if (coze.GetNoticeList())
        coze.GetNoticeList()->SetIsShow(show);
    if (coze.GetNoticeHandle())
        coze.GetNoticeHandle()->SetIsShow(show);
    coze.AddSysInfo(g_StringSet.GetString(show ? kTextNoticesShown : kTextNoticesHidden));
    coze.RebuildList();
}

} // namespace GUI
