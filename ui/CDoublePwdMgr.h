#pragma once
// The second password's windows: creating it (frmDoublePwdCreate, with the
// note frmDoublePwdInfo), changing it (frmDoublePwdAlter), entering it
// before a character is deleted or the bag unlocked (frmDoublePwd), and the
// digit pad (frmDoublePwdInput) beside the open one, whose buttons change
// places each time it opens. One instance, g_stDoublePwdMgr. Main thread.
//
// The digits leave the program only as the upper-case MD5 text the server
// expects; they never reach a log or a box, and every edit that held them
// is wiped (its bytes overwritten) after each request, before each show and
// when the windows close.
#include "ui/CUIInterface.h"

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

namespace GUI {

class CCompent;
class CEdit;

class CDoublePwdMgr : public CUIInterface {
public:
    enum ShownForm { kNoForm, kCreateForm, kAlterForm, kInputForm };
    // Modes: what the entered password is for.
    static constexpr int kModeDelCha = 1;
    static constexpr int kModeUnlockBag = 2;
    static constexpr size_t kMinDigits = 6;
    static constexpr size_t kMaxDigits = 12;
    static constexpr int kPadDigits = 10;
    static constexpr int kPadSwaps = 10;
    static constexpr int kTextNotDigits = 797;
    static constexpr int kTextBadLength = 798;
    static constexpr int kTextMismatch = 799;

    // The pad's layout is drawn from the system's random source, never from
    // the tick, which would make it guessable.
    CDoublePwdMgr();

    // Binds the five forms and six edits; a missing one fails silently.
    bool Init() override;
    void End() override;
    void CloseForm() override { CloseAllForm(); }

    void ShowCreateForm();
    void ShowAlterForm();
    void ShowInputForm();
    // Closes each shown form and wipes every edit. A form of the set closed
    // any other way (Esc) takes the set with it, as the open form's
    // cancelling button does.
    void CloseAllForm();
    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    // Lets ten pairs of digit buttons exchange places; equal draws do not
    // count. Nothing happens while a digit button is missing.
    void ShuffleDigitPad();
    // Tests replay a layout from a seed of their own.
    void SeedDigitPad(uint32_t seed) { m_PadRandom.seed(seed); }

    // Only '0'..'9', and at least one of them.
    static bool IsDigits(const char* text);

    // A refused password: the text in a message box, and the shown form's
    // first edit, emptied with the others, takes the focus and the pad for
    // the next try.
    void ShowRefusal(const char* text);

    ShownForm GetShownForm() const;
    // The create, change or enter window is shown.
    bool IsPwdFormShown() const { return GetShownForm() != kNoForm; }
    CEdit* GetPadTarget() const { return m_pPadTarget; }

private:
    bool _BindEdit(CForm* form, const char* name, CEdit*& edit);
    bool _ShowPwdForm(CForm* form);
    void _ShowPad(const CForm& beside);
    // The shown form's first edit takes the focus (once no box stands over
    // it) and the pad.
    void _FocusFirstEdit();
    void _WipeEdits(std::initializer_list<CEdit*> edits);
    // Shows 797, 798 or 799 as a refusal and wipes the edits when the new
    // password breaks the rule; true when it keeps it.
    bool _CheckNewPwd(CEdit* pwd, CEdit* retry, std::initializer_list<CEdit*> wipe);
    void _GiveUpCreate();
    void _Cancel(ShownForm form);
    void _OnFormClosed(const CForm* form);
    void _OnCreateForm(const std::string& name);
    void _OnAlterForm(const std::string& name);
    void _OnInputForm(const std::string& name);
    void _OnDigitPad(const std::string& name);
    static void _evtCreateForm(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtAlterForm(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtInputForm(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtDigitPad(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtEditActive(CCompent* pSender);
    static void _evtFormHide(CForm* form);

    CForm* m_pCreateForm = nullptr;
    CEdit* m_pCreateEdit = nullptr;
    CEdit* m_pCreateRetryEdit = nullptr;
    CForm* m_pAlterForm = nullptr;
    CEdit* m_pAlterOldEdit = nullptr;
    CEdit* m_pAlterNewEdit = nullptr;
    CEdit* m_pAlterRetryEdit = nullptr;
    CForm* m_pInputForm = nullptr;
    CEdit* m_pInputEdit = nullptr;
    CForm* m_pPadForm = nullptr;
    CForm* m_pInfoForm = nullptr;
    CEdit* m_pPadTarget = nullptr;
    int m_nMode = 0;
    bool m_bClosingAll = false;
    std::mt19937 m_PadRandom;
};

} // namespace GUI

extern GUI::CDoublePwdMgr g_stDoublePwdMgr;
