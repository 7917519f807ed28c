/*
 * Runs the form on which a player founds a guild, from opening it to sending the name and
 * password. ShowForm stores the name mode and opens the form; _OnButton then either calls the
 * founding off, sends it, or passes a refusal to _Refuse. Closing the refusal's message box leads
 * to _OnMessageClosed, which reads the stored mode to reopen the form the same way. The edits hold
 * the input between these steps, so a corrected try starts from what was typed.
 */
#include "ui/social/CUIGuildApply.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CEdit.h"
#include "gui/core/CCompent.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GuildRequests.h"
#include "tables/WordFilter.h"
#include "ui/CBoxMgr.h"
#include "ui/social/CCozeForm.h"
#include "ui/social/IsValidName.h"

#include <algorithm>
#include <string>

namespace GUI {
namespace {

constexpr const char* kScript = "npc.tlu";
constexpr const char* kFormName = "frmName";
constexpr int kAnswerOK = 2;
constexpr int kNameList = 0;
constexpr int kTextInvalidName = 51;
constexpr int kTextNoForm = 577;
constexpr int kTextNoControl = 578;
constexpr int kTextFixedName = 579;
constexpr int kTextMismatch = 580;
constexpr int kTextNoPassword = 581;
constexpr int kTextNoName = 582;

// Returns false in both cases, so that Init and Bind can report and fail in one expression.
bool Missing(const char* control = nullptr)
{
    EmptyTextHook(control ? FormatMessageText(Text(kTextNoControl), kScript, kFormName, control)
                          : FormatMessageText(Text(kTextNoForm), kScript, kFormName));
    return false;
}

bool Bind(CForm* form, const char* name, CEdit*& edit)
{
    edit = dynamic_cast<CEdit*>(form->Find(name));
    return edit || Missing(name);
}

bool HasHighByte(const std::string& text)
{
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and would
    // not compare as 0x80 or more.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void Wipe(std::string& text) { std::fill(text.begin(), text.end(), '\0'); }

} // namespace

bool CUIGuildApply::Init()
{
    End();
    m_pForm = CFormMgr::I().Find(kFormName);
    if (!m_pForm)
        return Missing();
    if (!Bind(m_pForm, "edtName", m_pName) || !Bind(m_pForm, "edtPCode", m_pPassword) ||
        !Bind(m_pForm, "edtPCode2", m_pPassword2))
        return false;
    m_pPassword->SetIsPassword(true);
    m_pPassword2->SetIsPassword(true);
    m_pForm->evtEntrustMouseEvent = _OnButton;
    return true;
}

void CUIGuildApply::End()
{
    m_pForm = nullptr;
    m_pName = m_pPassword = m_pPassword2 = nullptr;
}

void CUIGuildApply::ShowForm(uint32_t nameMode)
{
    m_nNameMode = nameMode;
    if (!m_pForm)
        return;
    // Passwords from an earlier opening are removed before either mode shows the form.
    _EmptyPasswords();
    if (nameMode == 0) {
        _ShowFixedName();
        CCompent::SetActive(m_pPassword);
        return;
    }
    m_pName->SetCaption("");
    m_pName->SetIsEnabled(true);
    m_pForm->ShowModal();
    CCompent::SetActive(m_pName);
}

void CUIGuildApply::_ShowFixedName()
{
    m_pName->SetCaption(Text(kTextFixedName));
    m_pName->SetIsEnabled(false);
    m_pForm->ShowModal();
}

void CUIGuildApply::_EmptyPasswords()
{
    m_pPassword->SetCaption("");
    m_pPassword2->SetCaption("");
}

int CUIGuildApply::_Refusal() const
{
    // Checks run in the order name, then password, and the first failure decides the text. The
    // name mode is not looked at, so the fixed name of mode 0 has to pass the same name rules as a
    // typed one.
    const std::string name = m_pName->GetCaption();
    if (name.empty())
        return kTextNoName;
    if (HasHighByte(name) || !CheckFilterText(kNameList, name) ||
        !IsValidName(name.c_str(), static_cast<uint16_t>(name.size())))
        return kTextInvalidName;
    const std::string password = m_pPassword->GetCaption();
    if (password.empty())
        return kTextNoPassword;
    if (password != m_pPassword2->GetCaption())
        return kTextMismatch;
    return 0;
}

void CUIGuildApply::_Refuse(int text)
{
    // Only a mismatch empties both passwords, since the player cannot see which one was mistyped;
    // other refusals leave them in place.
    if (text == kTextMismatch)
        _EmptyPasswords();
    CBoxMgr::ShowMsgBox(_OnMessageClosed, Text(text), true);
}

// The passwords never stay in the edits once the founding went out or was
// called off.
void CUIGuildApply::_OnButton(CCompent* /*sender*/, int result, int, int, uint32_t)
{
    CUIGuildApply& apply = g_stUIGuildApply;
    if (!apply.m_pForm)
        return;
    std::string password;
    if (result != kAnswerOK) {
        CS_GuildCreate(0, "", password);
        apply._EmptyPasswords();
        return;
    }
    if (const int refusal = apply._Refusal()) {
        apply._Refuse(refusal);
        return;
    }
    const std::string name = apply.m_pName->GetCaption();
    // The password must be copied out before the edits are emptied, or an empty one would be sent.
    password = apply.m_pPassword->GetCaption();
    apply._EmptyPasswords();
    CS_GuildCreate(1, name.c_str(), password);
    Wipe(password);
}

void CUIGuildApply::_OnMessageClosed(CCompent*, int, int, int, uint32_t)
{
    CUIGuildApply& apply = g_stUIGuildApply;
    if (!apply.m_pForm)
        return;
    if (apply.m_nNameMode == 0) {
        apply._ShowFixedName();
        return;
    }
    apply.m_pForm->ShowModal();
    // The name is kept for correction, unlike in ShowForm. If there is one, the focus goes to the
    // password.
    if (apply.m_pName->GetCaption()[0] != '\0')
        CCompent::SetActive(apply.m_pPassword);
}

} // namespace GUI
