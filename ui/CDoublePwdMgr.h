#pragma once
// The second password's windows: creating it, changing it, entering it
// before a character is deleted or the bag unlocked. One instance,
// g_stDoublePwdMgr. Main thread.
//
// FIXME: the windows themselves come with the second password's issue;
// until then the manager keeps the base bodies of every manager operation,
// which window it was asked to show and the mode, and shows nothing.
#include "ui/CUIInterface.h"

namespace GUI {

class CDoublePwdMgr : public CUIInterface {
public:
    enum ShownForm { kNoForm, kCreateForm, kAlterForm, kInputForm };
    // Modes: what the entered password is for.
    static constexpr int kModeDelCha = 1;
    static constexpr int kModeUnlockBag = 2;

    void ShowCreateForm() { m_nShown = kCreateForm; }
    void ShowAlterForm() { m_nShown = kAlterForm; }
    void ShowInputForm() { m_nShown = kInputForm; }
    void CloseAllForm() { m_nShown = kNoForm; }
    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    ShownForm GetShownForm() const { return m_nShown; }
    // The create, change or enter window is shown.
    bool IsPwdFormShown() const { return m_nShown != kNoForm; }

private:
    ShownForm m_nShown = kNoForm;
    int m_nMode = 0;
};

} // namespace GUI

extern GUI::CDoublePwdMgr g_stDoublePwdMgr;
