/*
 * Runs the second password forms: create, alter and input, shown one at a time with a shuffled
 * digit pad at the right edge. Opening one goes through _ShowPwdForm, which first closes the whole
 * set and wipes the edits. The yes button sends MD5 digests of the typed text and wipes the edits;
 * other named controls of these three forms cancel. The hide event of each form leads to
 * _OnFormClosed, which takes the rest of the set down, and m_bClosingAll keeps that from running
 * again while the set is closing. The static callbacks reach the manager through g_stDoublePwdMgr.
 */
#include "ui/CDoublePwdMgr.h"

#include "app/CGameApp.h"
#include "app/CommandLine.h"
#include "base/Md5Text.h"
#include "base/StringSet.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CCursor.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/ActionRequests.h"
#include "net/GameRequests.h"
#include "net/LoginRequests.h"
#include "scene/CSelectChaScene.h"
#include "ui/CExitCtrl.h"

#include <cctype>
#include <cstring>
#include <string.h>
#include <utility>

namespace GUI {
namespace {

constexpr int kLoginSceneKind = 0;

// The edit's text; a focused edit first takes in what was typed since the
// last frame.
const char* TypedText(CEdit* edit)
{
    // A null edit reads as empty text, which IsDigits refuses. Callers use the returned text
    // before they wipe or set the edit.
    if (!edit)
        return "";
    if (CCompent::GetActive() == edit)
        edit->RefreshText();
    return edit->GetCaption();
}

// The digest of the typed digits; wiped as soon as the request has left.
class CPwdDigest {
public:
    explicit CPwdDigest(CEdit* edit) { GetMD5Hex(TypedText(edit), m_szText); }
    // explicit_bzero is used because a compiler may drop a plain memset on a buffer that is about
    // to die.
    ~CPwdDigest() { explicit_bzero(m_szText, sizeof(m_szText)); }
    // A copy would put the digest into a second buffer with a lifetime of its own.
    CPwdDigest(const CPwdDigest&) = delete;
    CPwdDigest& operator=(const CPwdDigest&) = delete;
    const char* Text() const { return m_szText; }

private:
    char m_szText[kMd5HexSize] = {};
};

bool IsShown(const CForm* form) { return form && form->GetIsShow(); }

// Forms and controls pass their clicks here only with a name to go by.
const std::string* SenderName(const CCompent* sender)
{
    // The test for an empty name is also what lets _OnDigitPad call back() on the name, which is
    // undefined for an empty string.
    return sender && !sender->GetName().empty() ? &sender->GetName() : nullptr;
}

} // namespace

CDoublePwdMgr::CDoublePwdMgr() : m_PadRandom(std::random_device{}()) {}

// The member is written through the reference even on failure, where it becomes null. The
// activation callback makes the digit pad follow the edit the player last entered.
bool CDoublePwdMgr::_BindEdit(CForm* form, const char* name, CEdit*& edit)
{
    edit = form ? dynamic_cast<CEdit*>(form->Find(name)) : nullptr;
    if (!edit)
        return false;
    edit->SetIsPassword(true);
    edit->evtActive = _evtEditActive;
    return true;
}

bool CDoublePwdMgr::Init()
{
    CFormMgr& forms = CFormMgr::I();
    m_pCreateForm = forms.Find("frmDoublePwdCreate");
    m_pAlterForm = forms.Find("frmDoublePwdAlter");
    m_pInputForm = forms.Find("frmDoublePwd");
    m_pPadForm = forms.Find("frmDoublePwdInput");
    m_pInfoForm = forms.Find("frmDoublePwdInfo");
    if (!m_pCreateForm || !m_pAlterForm || !m_pInputForm || !m_pPadForm || !m_pInfoForm)
        return false;
    // The chain stops at the first edit that is missing, so the later ones stay unbound and no
    // form gets its click callback.
    if (!_BindEdit(m_pCreateForm, "edtDoublePwdCreate", m_pCreateEdit) ||
        !_BindEdit(m_pCreateForm, "edtDoublePwdCreateRetry", m_pCreateRetryEdit) ||
        !_BindEdit(m_pAlterForm, "edtDoublePwdAlterOld", m_pAlterOldEdit) ||
        !_BindEdit(m_pAlterForm, "edtDoublePwdAlterNew", m_pAlterNewEdit) ||
        !_BindEdit(m_pAlterForm, "edtDoublePwdAlterNewRetry", m_pAlterRetryEdit) ||
        !_BindEdit(m_pInputForm, "edtDoublePwd", m_pInputEdit))
        return false;
    m_pCreateForm->evtEntrustMouseEvent = _evtCreateForm;
    m_pAlterForm->evtEntrustMouseEvent = _evtAlterForm;
    m_pInputForm->evtEntrustMouseEvent = _evtInputForm;
    m_pPadForm->evtEntrustMouseEvent = _evtDigitPad;
    // The pad and the info form are included, so closing one of them by itself also cancels the
    // form it belongs to.
    for (CForm* form : {m_pCreateForm, m_pAlterForm, m_pInputForm, m_pPadForm, m_pInfoForm})
        form->evtHide = _evtFormHide;
    return true;
}

// The forms are gone with the GUI.
void CDoublePwdMgr::End()
{
    for (CForm** form : {&m_pCreateForm, &m_pAlterForm, &m_pInputForm, &m_pPadForm, &m_pInfoForm})
        *form = nullptr;
    // The pad target points to one of the edits, so it has to be cleared with them.
    for (CEdit** edit : {&m_pCreateEdit, &m_pCreateRetryEdit, &m_pAlterOldEdit, &m_pAlterNewEdit, &m_pAlterRetryEdit,
                         &m_pInputEdit, &m_pPadTarget})
        *edit = nullptr;
}

// Goes by what is visible, not by a stored state. The pad and the info form do not count, as they
// merely accompany one of the three.
CDoublePwdMgr::ShownForm CDoublePwdMgr::GetShownForm() const
{
    if (IsShown(m_pCreateForm))
        return kCreateForm;
    if (IsShown(m_pAlterForm))
        return kAlterForm;
    if (IsShown(m_pInputForm))
        return kInputForm;
    return kNoForm;
}

// Empty and null texts are not digits: "0420" passes, "12a" and "" do not.
bool CDoublePwdMgr::IsDigits(const char* text)
{
    if (!text || !*text)
        return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9')
            return false;
    return true;
}

// Null edits are skipped, so closing the set works before Init and after End too.
void CDoublePwdMgr::_WipeEdits(std::initializer_list<CEdit*> edits)
{
    for (CEdit* edit : edits)
        if (edit)
            edit->Wipe();
}

void CDoublePwdMgr::CloseAllForm()
{
    // The previous value is kept and put back below, so a nested call does not clear the flag
    // while the outer one is still closing forms.
    const bool nested = std::exchange(m_bClosingAll, true);
    for (CForm* form : {m_pCreateForm, m_pAlterForm, m_pInputForm, m_pPadForm, m_pInfoForm})
        if (IsShown(form))
            form->Close();
    m_bClosingAll = nested;
    _WipeEdits({m_pCreateEdit, m_pCreateRetryEdit, m_pAlterOldEdit, m_pAlterNewEdit, m_pAlterRetryEdit, m_pInputEdit});
}

// Every form closes and every edit is wiped first; false when the form is
// missing.
bool CDoublePwdMgr::_ShowPwdForm(CForm* form)
{
    CloseAllForm();
    if (!form)
        return false;
    form->Show();
    _ShowPad(*form);
    // Comes after Show, because _FocusFirstEdit finds its form through GetShownForm, which looks
    // at visibility.
    _FocusFirstEdit();
    return true;
}

void CDoublePwdMgr::ShowCreateForm()
{
    if (!_ShowPwdForm(m_pCreateForm) || !m_pInfoForm)
        return;
    // The info form is placed along the lower edge of the create form. It is shown last because
    // _ShowPwdForm closes it along with the others.
    m_pInfoForm->SetPos(m_pCreateForm->GetLeft(), m_pCreateForm->GetBottom());
    m_pInfoForm->Refresh();
    m_pInfoForm->Show();
}

void CDoublePwdMgr::ShowAlterForm() { _ShowPwdForm(m_pAlterForm); }

void CDoublePwdMgr::ShowInputForm() { _ShowPwdForm(m_pInputForm); }

void CDoublePwdMgr::ShowRefusal(const char* text)
{
    // The text is passed as an argument and not as the format, so a percent sign in it is printed
    // as it is.
    CGameApp::MsgBox("%s", text);
    _FocusFirstEdit();
}

// The box over the form hands the focus back to the form's remembered
// control when it closes; a form that went on with the last edit typed in
// would start the next try in its "Again" field.
void CDoublePwdMgr::_FocusFirstEdit()
{
    CForm* form = nullptr;
    CEdit* first = nullptr;
    switch (GetShownForm()) {
    case kCreateForm:
        form = m_pCreateForm;
        first = m_pCreateEdit;
        break;
    case kAlterForm:
        form = m_pAlterForm;
        first = m_pAlterOldEdit;
        break;
    case kInputForm:
        form = m_pInputForm;
        first = m_pInputEdit;
        break;
    case kNoForm: return;
    }
    if (!form || !first)
        return;
    // Sets the control the form remembers, and the pad target with it, so that typing and pad
    // clicks both start in the first edit.
    form->SetActiveIndex(first);
    m_pPadTarget = first;
    // With a modal box open the focus stays with that box; the remembered control set above takes
    // over once it closes.
    if (CFormMgr::I().GetModalCount() == 0)
        CCompent::SetActive(first);
}

void CDoublePwdMgr::_ShowPad(const CForm& beside)
{
    if (!m_pPadForm)
        return;
    m_pPadForm->SetPos(beside.GetRight(), beside.GetTop());
    m_pPadForm->Refresh();
    ShuffleDigitPad();
    m_pPadForm->Show();
}

// Swaps the places of the buttons, not their names: btnNum7 still types 7 wherever it ends up.
void CDoublePwdMgr::ShuffleDigitPad()
{
    if (!m_pPadForm)
        return;
    CTextButton* buttons[kPadDigits] = {};
    // The buttons are collected before one is moved, so a missing button leaves the pad in its old
    // order.
    for (int digit = 0; digit < kPadDigits; ++digit) {
        const std::string name = "btnNum" + std::to_string(digit);
        buttons[digit] = dynamic_cast<CTextButton*>(m_pPadForm->Find(name.c_str()));
        if (!buttons[digit])
            return;
    }
    // Both ends of the distribution are included, hence kPadDigits - 1.
    std::uniform_int_distribution<int> draw(0, kPadDigits - 1);
    for (int swaps = 0; swaps < kPadSwaps;) {
        const int a = draw(m_PadRandom);
        const int b = draw(m_PadRandom);
        // A draw of the same button twice is not counted, so exactly kPadSwaps real swaps take
        // place.
        if (a == b)
            continue;
        const int left = buttons[a]->GetLeft();
        const int top = buttons[a]->GetTop();
        buttons[a]->SetPos(buttons[b]->GetLeft(), buttons[b]->GetTop());
        buttons[b]->SetPos(left, top);
        ++swaps;
    }
    m_pPadForm->Refresh();
}

// Reports the first refusal that applies, in the order digits, length, repetition; an empty edit
// is refused as not being digits. A refusal wipes the edits named in the list, which lets the
// alter form clear the old password along with the new one.
bool CDoublePwdMgr::_CheckNewPwd(CEdit* pwd, CEdit* retry, std::initializer_list<CEdit*> wipe)
{
    const char* text = TypedText(pwd);
    const size_t length = std::strlen(text);
    int refusal = 0;
    if (!IsDigits(text))
        refusal = kTextNotDigits;
    else if (length < kMinDigits || length > kMaxDigits)
        refusal = kTextBadLength;
    else if (std::strcmp(text, TypedText(retry)) != 0)
        refusal = kTextMismatch;
    if (refusal == 0)
        return true;
    _WipeEdits(wipe);
    ShowRefusal(Text(refusal));
    return false;
}

void CDoublePwdMgr::_OnCreateForm(const std::string& name)
{
    // Any named control but btnYes cancels, and cancelling here gives up the account.
    if (name != "btnYes") {
        _Cancel(kCreateForm);
        return;
    }
    if (!_CheckNewPwd(m_pCreateEdit, m_pCreateRetryEdit, {m_pCreateEdit, m_pCreateRetryEdit}))
        return;
    {
        // The block ends the digest's life, and so wipes it, right after the request is made.
        const CPwdDigest digest(m_pCreateEdit);
        CS_DoublePwdCreate(digest.Text());
    }
    _WipeEdits({m_pCreateEdit, m_pCreateRetryEdit});
    CCursor::I().SetCursorIndex(CCursor::kWait);
}

// Without a second password the account goes no further: a launcher's
// start ends, any other goes back to the login.
void CDoublePwdMgr::_GiveUpCreate()
{
    CloseAllForm();
    if (g_bCmdLineLogin) {
        if (g_pGameApp)
            g_pGameApp->SetIsRun(false);
        return;
    }
    // The logout request goes out while the connection still stands; the disconnect follows it.
    CS_Logout();
    CS_Disconnect(CExitCtrl::kLeaveReason);
    CGameApp::LoadSceneScript(kLoginSceneKind);
}

// What the open form's cancelling button does: the create form gives up
// the account, the others close the set.
void CDoublePwdMgr::_Cancel(ShownForm form)
{
    // Returns early because _GiveUpCreate closes the set itself.
    if (form == kCreateForm) {
        _GiveUpCreate();
        return;
    }
    if (form == kInputForm)
        ShuffleDigitPad();
    CloseAllForm();
}

// A form of the set that closed by itself (Esc on it or on the pad beside
// it) leaves none of the others behind: a pad without its form, or a form
// without its pad, would leave the player nothing to go on with.
void CDoublePwdMgr::_OnFormClosed(const CForm* form)
{
    // CloseAllForm hides the forms one by one, and those hide events must not be taken for a
    // cancel by the player.
    if (m_bClosingAll)
        return;
    // A main form is recognised by its pointer, since it may no longer count as shown at this
    // point. For the pad or the info form, the main form beside it is still visible and decides:
    // Esc on the pad next to the create form gives up the account. With no main form shown, the
    // set is just closed.
    if (form == m_pCreateForm)
        _Cancel(kCreateForm);
    else if (form == m_pAlterForm)
        _Cancel(kAlterForm);
    else if (form == m_pInputForm)
        _Cancel(kInputForm);
    else
        _Cancel(GetShownForm());
}

void CDoublePwdMgr::_OnAlterForm(const std::string& name)
{
    if (name != "btnYes") {
        _Cancel(kAlterForm);
        return;
    }
    const std::initializer_list<CEdit*> edits = {m_pAlterOldEdit, m_pAlterNewEdit, m_pAlterRetryEdit};
    // The check covers the new password and its repetition. The old one is not tested, but it is
    // wiped with them on a refusal.
    if (!_CheckNewPwd(m_pAlterNewEdit, m_pAlterRetryEdit, edits))
        return;
    {
        const CPwdDigest oldDigest(m_pAlterOldEdit);
        const CPwdDigest newDigest(m_pAlterNewEdit);
        CS_DoublePwdAlter(oldDigest.Text(), newDigest.Text());
    }
    _WipeEdits(edits);
}

void CDoublePwdMgr::_OnInputForm(const std::string& name)
{
    if (name != "btnYes") {
        _Cancel(kInputForm);
        return;
    }
    {
        const CPwdDigest digest(m_pInputEdit);
        // The mode decides which request carries the digest. In another mode, or without a
        // character selection scene, nothing is sent, but the edit is still wiped.
        if (m_nMode == kModeDelCha) {
            if (CSelectChaScene* scene = CSelectChaScene::GetCurrScene()) {
                scene->SendDelCha(digest.Text());
                if (g_pGameApp)
                    g_pGameApp->ShowConnecting(true);
            }
        } else if (m_nMode == kModeUnlockBag) {
            CS_KitbagUnlock(digest.Text());
        }
    }
    _WipeEdits({m_pInputEdit});
}

void CDoublePwdMgr::_OnDigitPad(const std::string& name)
{
    if (!m_pPadTarget)
        return;
    if (name == "btnClear") {
        m_pPadTarget->Wipe();
        return;
    }
    // The digit is the last character of the button's name, so btnNum7 gives 7, and names ending
    // in something else are ignored. The cast is needed because isdigit is undefined for negative
    // char values.
    const char digit = name.back();
    if (!std::isdigit(static_cast<unsigned char>(digit)))
        return;
    const char* text = TypedText(m_pPadTarget);
    const size_t length = std::strlen(text);
    // This limit also protects the buffer below: at most kMaxDigits - 1 characters are copied, one
    // is added, and the zeroed last byte ends the string.
    if (length >= kMaxDigits)
        return;
    char typed[kMaxDigits + 1] = {};
    std::memcpy(typed, text, length);
    typed[length] = digit;
    m_pPadTarget->SetCaption(typed);
    // The buffer holds the password in plain digits, so it is wiped as soon as the edit has the
    // text.
    explicit_bzero(typed, sizeof(typed));
}

void CDoublePwdMgr::_evtCreateForm(CCompent* pSender, int, int, int, uint32_t)
{
    // Events without a named sender are dropped here; passed on, they would differ from btnYes and
    // count as a cancel.
    if (const std::string* name = SenderName(pSender))
        g_stDoublePwdMgr._OnCreateForm(*name);
}

void CDoublePwdMgr::_evtAlterForm(CCompent* pSender, int, int, int, uint32_t)
{
    if (const std::string* name = SenderName(pSender))
        g_stDoublePwdMgr._OnAlterForm(*name);
}

void CDoublePwdMgr::_evtInputForm(CCompent* pSender, int, int, int, uint32_t)
{
    if (const std::string* name = SenderName(pSender))
        g_stDoublePwdMgr._OnInputForm(*name);
}

void CDoublePwdMgr::_evtDigitPad(CCompent* pSender, int, int, int, uint32_t)
{
    if (const std::string* name = SenderName(pSender))
        g_stDoublePwdMgr._OnDigitPad(*name);
}

// A sender that is not an edit sets the target to null, and the pad then ignores clicks.
void CDoublePwdMgr::_evtEditActive(CCompent* pSender) { g_stDoublePwdMgr.m_pPadTarget = dynamic_cast<CEdit*>(pSender); }

void CDoublePwdMgr::_evtFormHide(CForm* form) { g_stDoublePwdMgr._OnFormClosed(form); }

} // namespace GUI
