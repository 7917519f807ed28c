#pragma once
// The message, yes/no, number, amount and password boxes of the game. Each
// kind has one template form (form template 4) that heads its copy list; a
// box is shown on the first hidden form of the list, or on a new copy, so
// any number of boxes of one kind can be open at once. The caller's callback
// hears the clicked button and its modal result (2 confirms) and finds the
// box's record through the form's user pointer.
#include "gui/core/CForm.h"
#include "gui/core/CFormCopyPool.h"
#include "ui/CUIInterface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace GUI {

class CEdit;
class CLabel;
class CLabelEx;

struct stMsgBox {
    CForm* frmDialog = nullptr;
    CLabelEx* labInfo = nullptr;
};

struct stSelectBox {
    CForm* frmDialog = nullptr;
    CLabelEx* labInfo = nullptr;
    // The caller's own values, stored after showing the box and read back
    // by its callback; the box never touches them.
    uint32_t dwTag = 0;
    uint32_t dwParam = 0;
    uint32_t dwFreeID = 0;
};

struct stNumberBox {
    CForm* frmDialog = nullptr;
    CEdit* edtNumber = nullptr;
    CLabelEx* labInfo = nullptr;
    int32_t nTotalNum = 0;
    void* pointer = nullptr;
};

struct stPasswordBox {
    CForm* frmDialog = nullptr;
    CEdit* edtPassword = nullptr;
    CLabelEx* labInfo = nullptr;
};

struct stTradeBox {
    CForm* frmDialog = nullptr;
    CLabel* labPrice = nullptr;
    CEdit* edtNumber = nullptr;
    CLabel* labName = nullptr;
    // A whole number.
    float fPrice = 0.0f;
    int32_t nTotalNum = 0;
};

class CBoxMgr : public CUIInterface {
public:
    static constexpr int kMaxNumber = 1000000000;

    // At most this many message boxes stand at once where a sender may
    // send without end: more than a player would answer.
    static constexpr int kMaxShownMsgBoxes = 30;

    // Each Show returns the box's record, or null when no copy could be
    // made (the GUI has not started, or a clone failed); callers treat null
    // as "no box".
    // The message box is as wide as its text and at least as wide as its
    // buttons; a text wider than the screen allows wraps onto more lines
    // and the box grows down, its buttons below the text.
    // Escape closes it, whatever an earlier box of its copy was set to.
    static stMsgBox* ShowMsgBox(FormEntrustMouseEvent evt, const char* text, bool modal = true);
    static int GetShownMsgBoxCount();
    // Esc never closes a yes/no box.
    static stSelectBox* ShowSelectBox(FormEntrustMouseEvent evt, const char* text, bool modal = true);
    // A maximum outside 0..1000000000 becomes 1000000000; a null text asks
    // with the message table's default prompt.
    static stNumberBox* ShowNumberBox(FormEntrustMouseEvent evt, int nMax, const char* text = nullptr,
                                      bool prefill = false, bool modal = true);
    // Always modal, shown where its template stands.
    static stTradeBox* ShowTradeBox(FormEntrustMouseEvent evt, float price, int nMax, const char* name);
    static stPasswordBox* ShowPasswordBox(FormEntrustMouseEvent evt, const char* title, const char* text,
                                          bool modal = true);

    // The typed number, at most the box's maximum when it has one, within
    // 0..1000000000.
    static int GetNumber(const stNumberBox* box);
    static int GetTradeNumber(const stTradeBox* box);

    // Dismisses every box, templates and modal ones included.
    static void CloseAllBox();

    bool Init() override;
    void End() override;
    // Every 250 ms the shown number and amount boxes clamp what was typed
    // and the amount boxes show their total.
    void FrameMove(uint32_t tick) override;

    static void RefreshTradeBox(stTradeBox* box);
    static void RefreshNumberBox(stNumberBox* box);

private:
    // The message box template's controls where the script put them; each
    // box is laid out afresh from them.
    struct PlacedControl {
        std::string name;
        int left;
        int top;
        int width;
        int height;
    };

    static void _Center(CForm* form);
    static void _KeepMsgLayout(const CForm* form);
    static void _LayOutMsgBox(CForm* form, CLabelEx* label);
    static void _ShowForm(CForm* form, FormEntrustMouseEvent evt, bool modal);
    // The lists and records go; the forms are the GUI's, which deletes them
    // at its own release, so a start after a release begins afresh.
    static void _Forget();

    static inline CFormCopyList s_Trade;
    static inline CFormCopyList s_Select;
    static inline CFormCopyList s_Number;
    static inline CFormCopyList s_Password;
    static inline CFormCopyList s_Msg;
    static inline std::vector<PlacedControl> s_MsgControls;
    static inline int s_nMsgWidth = 0;
    static inline int s_nMsgHeight = 0;
};

} // namespace GUI

extern GUI::CBoxMgr g_stBoxMgr;
