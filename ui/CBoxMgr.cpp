/*
 * Hands out dialog boxes from five copy lists, one per kind. A Show call takes a hidden form,
 * finds or makes the record that caches its controls, fills in the texts, sets the caller's
 * callback and shows the form. Init has to bind the templates first, because the lists start out
 * empty. While boxes stand open, FrameMove corrects typed amounts, and the callback later reads
 * the result through GetNumber or GetTradeNumber, which clamp again since typing may have gone on
 * after the last refresh. End unhooks the records from the living forms before it drops lists and
 * records.
 */
#include "ui/CBoxMgr.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "base/Utils.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CLabel.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "ui/CFrameTimer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace GUI {

namespace {

enum BoxText { kTextNoControl = 45, kTextNumberPrompt = 454, kTextNoForm = 464 };
constexpr int kBoxTemplete = 4;
constexpr uint32_t kRefreshMs = 250;
constexpr float kMaxPrice = 1e9f;
// Left free on each side of a message box, so it never meets the screen's edge.
constexpr int kScreenMargin = 20;

// The records live as long as their forms; End frees them all.
template <typename Record>
std::vector<std::unique_ptr<Record>>& Records()
{
    // One list exists per record type. The records sit behind unique_ptr so that their addresses
    // stay the same when the vector grows; callers and the forms' user pointers hold those
    // addresses.
    static std::vector<std::unique_ptr<Record>> s_Records;
    return s_Records;
}

// A control of the copy by name and class; null when the copy lacks it.
template <typename Control>
Control* FindIn(CForm* form, const char* name)
{
    // The cast checks the class too: a control of that name but of another class counts as absent.
    return dynamic_cast<Control*>(form->Find(name));
}

// The copy's record, made on the copy's first use. The record is found by
// its form, so a user pointer left from an earlier start is never trusted.
template <typename Record>
Record* RecordOf(CForm* form, std::unique_ptr<Record> (*make)(CForm*))
{
    // A reused copy gets its old record back with the old values in it. The Show methods overwrite
    // what they use themselves, but dwTag, dwParam and dwFreeID of a select box keep their earlier
    // values until the caller stores new ones.
    for (const std::unique_ptr<Record>& record : Records<Record>())
        if (record->frmDialog == form)
            return record.get();
    // The make functions fill in the control pointers; the link between form and record is set
    // here for all kinds, in both directions.
    Records<Record>().push_back(make(form));
    Record* record = Records<Record>().back().get();
    record->frmDialog = form;
    form->SetPointer(record);
    return record;
}

// A hidden box of the list; null, with a line on "gui" that keeps the box's
// text, when the GUI has no template for it or the copy failed.
CForm* TakeForm(CFormCopyList& list, const char* kind, const char* text)
{
    CForm* form = list.GetHideForm();
    if (!form)
        LG("gui", "%s: no form for the box \"%s\"; nothing shown\n", kind, text ? text : "");
    return form;
}

// A maximum of 0 or less sets no limit of its own here. With nMax 50, a typed 80 becomes 50 and -3
// becomes 0; with nMax 0, the 80 stays, and kMaxNumber is the upper bound.
int ClampTyped(int value, int nMax)
{
    if (nMax > 0 && nMax < value)
        value = nMax;
    return std::clamp(value, 0, CBoxMgr::kMaxNumber);
}

// Zero passes through unchanged, and ClampTyped and the refresh methods then take it as no
// maximum. A negative value such as -1 becomes 1000000000, which is a real limit.
int ClampMax(int nMax) { return nMax < 0 || nMax > CBoxMgr::kMaxNumber ? CBoxMgr::kMaxNumber : nMax; }

// The empty caption matters as much as the number: it removes what was typed when this copy was
// last used.
void ShowMaxOrEmpty(CEdit* edit, bool show, int nMax)
{
    if (edit)
        edit->SetCaption(show ? std::to_string(nMax).c_str() : "");
}

// A missing template is logged by name, and the null makes Init fail.
CForm* FindTemplete(const char* name)
{
    CForm* form = CFormMgr::I().FindInTemplete(name, kBoxTemplete);
    if (!form)
        LG("gui", "%s\n", FormatMessageText(g_StringSet.GetString(kTextNoForm), name).c_str());
    return form;
}

template <typename Control>
bool HasControl(CForm* form, const char* name)
{
    if (FindIn<Control>(form, name))
        return true;
    return CUIInterface::Error(g_StringSet.GetString(kTextNoControl), form->GetName().c_str(), name);
}

// Init calls this after HasControl has found edtNumber as a CEdit, so the pointer is used without
// a test. Keep that order.
void SetDigitOnly(CForm* form)
{
    FindIn<CEdit>(form, "edtNumber")->SetIsDigit(true);
}

// This template names its text label labError, while the select and number boxes use labInfo.
std::unique_ptr<stMsgBox> MakeMsgBox(CForm* form)
{
    auto box = std::make_unique<stMsgBox>();
    box->labInfo = FindIn<CLabelEx>(form, "labError");
    return box;
}

std::unique_ptr<stSelectBox> MakeSelectBox(CForm* form)
{
    auto box = std::make_unique<stSelectBox>();
    box->labInfo = FindIn<CLabelEx>(form, "labInfo");
    return box;
}

std::unique_ptr<stNumberBox> MakeNumberBox(CForm* form)
{
    auto box = std::make_unique<stNumberBox>();
    box->edtNumber = FindIn<CEdit>(form, "edtNumber");
    box->labInfo = FindIn<CLabelEx>(form, "labInfo");
    return box;
}

// The record's labInfo holds the control labTitle here, so the title of ShowPasswordBox goes
// there.
std::unique_ptr<stPasswordBox> MakePasswordBox(CForm* form)
{
    auto box = std::make_unique<stPasswordBox>();
    box->edtPassword = FindIn<CEdit>(form, "edtPassword");
    box->labInfo = FindIn<CLabelEx>(form, "labTitle");
    return box;
}

// The price and name labels are plain CLabel, unlike the CLabelEx texts of the other kinds;
// HasControl in Init tests for the same classes.
std::unique_ptr<stTradeBox> MakeTradeBox(CForm* form)
{
    auto box = std::make_unique<stTradeBox>();
    box->labPrice = FindIn<CLabel>(form, "labPrice");
    box->edtNumber = FindIn<CEdit>(form, "edtNumber");
    box->labName = FindIn<CLabel>(form, "labName");
    return box;
}

// Forms the GUI has already deleted (its release may come first) are left
// alone.
void ForgetPointers(const CFormCopyList& list)
{
    // The pointers are compared with the live forms before one is dereferenced, since a form in
    // the list may already be deleted.
    const std::vector<CForm*>& alive = CFormMgr::I().GetAllForms();
    for (CForm* form : list.GetForms())
        if (std::find(alive.begin(), alive.end(), form) != alive.end())
            form->SetPointer(nullptr);
}

} // namespace

// Uses the form's present size, so a message box must be laid out first. A form 300 wide on a
// screen 800 wide gets left (800 - 300) / 2 = 250.
void CBoxMgr::_Center(CForm* form)
{
    const CGuiRender& render = CGuiRender::I();
    form->SetPos((render.GetScreenWidth() - form->GetWidth()) / 2, (render.GetScreenHeight() - form->GetHeight()) / 2);
    form->Refresh();
}

// The callback is replaced on each show and before the form appears, so a reused copy cannot
// report to its previous caller.
void CBoxMgr::_ShowForm(CForm* form, FormEntrustMouseEvent evt, bool modal)
{
    form->evtEntrustMouseEvent = evt;
    if (modal)
        form->ShowModal();
    else
        form->Show();
}

stMsgBox* CBoxMgr::ShowMsgBox(FormEntrustMouseEvent evt, const char* text, bool modal)
{
    CForm* form = TakeForm(s_Msg, "ShowMsgBox", text);
    if (!form)
        return nullptr;
    stMsgBox* box = RecordOf(form, MakeMsgBox);
    if (box->labInfo) {
        // With a null text the label keeps its caption, and the layout measures that one.
        if (text)
            box->labInfo->SetCaption(text);
        _LayOutMsgBox(form, box->labInfo);
    }
    // A caller may have kept an earlier box of this copy from Escape.
    form->SetIsEscClose(true);
    _Center(form);
    _ShowForm(form, evt, modal);
    return box;
}

// The count covers the template as well as its copies, as the template heads the list and is shown
// like them.
int CBoxMgr::GetShownMsgBoxCount()
{
    const std::vector<CForm*>& forms = s_Msg.GetForms();
    return static_cast<int>(std::count_if(forms.begin(), forms.end(), [](CForm* form) { return form->GetIsShow(); }));
}

// Init takes these measures from the template before it is used. _LayOutMsgBox resizes and moves
// the controls of the form it gets, so measures taken later could already contain an earlier
// text's growth.
void CBoxMgr::_KeepMsgLayout(const CForm* form)
{
    s_nMsgWidth = form->GetWidth();
    s_nMsgHeight = form->GetHeight();
    s_MsgControls.clear();
    for (const CCompent* control : form->GetCompents())
        s_MsgControls.push_back({control->GetName(), control->GetLeft(), control->GetTop(), control->GetWidth(),
                                 control->GetHeight()});
}

// Sizes a box from the stored template measures. Example: a template 300 by 120 has its label at
// left 20, 20 high, and one button at left 120, top 80, 60 wide. A text of 400 by 40 gives width
// 400 + 2 * 20 = 440 and grown 20. The label becomes 400 by 40, the button moves to left (440 -
// 60) / 2 = 190 and top 100, and the form becomes 440 by 140.
void CBoxMgr::_LayOutMsgBox(CForm* form, CLabelEx* label)
{
    const auto placed = std::find_if(s_MsgControls.begin(), s_MsgControls.end(),
                                     [&](const PlacedControl& c) { return c.name == label->GetName(); });
    if (placed == s_MsgControls.end())
        return;
    // The label's left offset serves as the margin on both sides. On a screen 1024 wide the box
    // may take 984, and with a margin of 20 the text wraps at 944.
    const int margin = placed->left;
    const int widest = CGuiRender::I().GetScreenWidth() - 2 * kScreenMargin;
    // The label keeps the text whole for its readers and draws it on the
    // lines measured here.
    label->SetWrapsToWidth(true);
    const std::string lines = CGuiFont::I().WrapToWidth(label->GetCaption(), widest - 2 * margin);
    int textWidth = 0;
    int textHeight = 0;
    CGuiFont::I().GetSize(lines.c_str(), textWidth, textHeight);

    // The buttons keep their places among themselves and stand centred.
    int buttonsLeft = s_nMsgWidth;
    // Both bounds start inverted so that the first control sets them. If the label is the sole
    // control, right minus left is negative, and the max below turns it into a width of 0.
    int buttonsRight = 0;
    for (const PlacedControl& c : s_MsgControls)
        if (c.name != placed->name) {
            buttonsLeft = std::min(buttonsLeft, c.left);
            buttonsRight = std::max(buttonsRight, c.left + c.width);
        }
    const int buttonsWidth = std::max(0, buttonsRight - buttonsLeft);
    const int width = std::max(textWidth, buttonsWidth) + 2 * margin;
    // A text lower than the template's label adds nothing, so the box is at least as high as its
    // template.
    const int grown = std::max(0, textHeight - placed->height);

    for (CCompent* control : form->GetCompents()) {
        const auto c = std::find_if(s_MsgControls.begin(), s_MsgControls.end(),
                                    [&](const PlacedControl& p) { return p.name == control->GetName(); });
        if (c == s_MsgControls.end())
            continue;
        if (control == label) {
            control->SetSize(width - 2 * margin, c->height + grown);
            continue;
        }
        // Everything but the label is treated as a button: moved by one common offset sideways and
        // down by the label's growth, with its size untouched.
        control->SetPos(c->left - buttonsLeft + (width - buttonsWidth) / 2, c->top + grown);
    }
    form->SetSize(width, s_nMsgHeight + grown);
}

stSelectBox* CBoxMgr::ShowSelectBox(FormEntrustMouseEvent evt, const char* text, bool modal)
{
    CForm* form = TakeForm(s_Select, "ShowSelectBox", text);
    if (!form)
        return nullptr;
    stSelectBox* box = RecordOf(form, MakeSelectBox);
    if (box->labInfo && text)
        box->labInfo->SetCaption(text);
    form->SetIsEscClose(false);
    _Center(form);
    _ShowForm(form, evt, modal);
    return box;
}

stNumberBox* CBoxMgr::ShowNumberBox(FormEntrustMouseEvent evt, int nMax, const char* text, bool prefill, bool modal)
{
    CForm* form = TakeForm(s_Number, "ShowNumberBox", text);
    if (!form)
        return nullptr;
    stNumberBox* box = RecordOf(form, MakeNumberBox);
    if (box->labInfo)
        box->labInfo->SetCaption(text ? text : g_StringSet.GetString(kTextNumberPrompt));
    // The record keeps the clamped maximum, because GetNumber and RefreshNumberBox limit the typed
    // number by this field.
    box->nTotalNum = ClampMax(nMax);
    ShowMaxOrEmpty(box->edtNumber, prefill && box->nTotalNum > 0, box->nTotalNum);
    // Cleared so that a callback does not see the pointer of the copy's previous user; a caller
    // stores its own after this method returns.
    box->pointer = nullptr;
    _Center(form);
    _ShowForm(form, evt, modal);
    return box;
}

stTradeBox* CBoxMgr::ShowTradeBox(FormEntrustMouseEvent evt, float price, int nMax, const char* name)
{
    CForm* form = TakeForm(s_Trade, "ShowTradeBox", name);
    if (!form)
        return nullptr;
    stTradeBox* box = RecordOf(form, MakeTradeBox);
    if (box->labName)
        box->labName->SetCaption(name ? name : "");
    nMax = ClampMax(nMax);
    // The negated test also catches NaN, for which both comparisons are false. A price of -5, NaN
    // or 2e9 thus becomes 1e9, which the cast to int below can hold.
    if (!(price >= 0.0f && price < kMaxPrice))
        price = kMaxPrice;
    ShowMaxOrEmpty(box->edtNumber, nMax > 0, nMax);
    box->nTotalNum = nMax;
    // The fraction is cut off, not rounded: 12.9 becomes 12.
    box->fPrice = static_cast<float>(static_cast<int>(price));
    _ShowForm(form, evt, true);
    return box;
}

stPasswordBox* CBoxMgr::ShowPasswordBox(FormEntrustMouseEvent evt, const char* title, const char* text, bool modal)
{
    CForm* form = TakeForm(s_Password, "ShowPasswordBox", title);
    if (!form)
        return nullptr;
    stPasswordBox* box = RecordOf(form, MakePasswordBox);
    if (box->labInfo && title)
        box->labInfo->SetCaption(title);
    if (box->edtPassword) {
        // A null text empties the edit, so a password typed into this copy earlier does not come
        // back.
        box->edtPassword->SetCaption(text ? text : "");
        box->edtPassword->SetIsPassword(true);
    }
    _Center(form);
    _ShowForm(form, evt, modal);
    return box;
}

// Reads the edit as it stands now and does not rely on the timed refresh. A null box or one
// without an edit gives 0, the same as an empty amount.
int CBoxMgr::GetNumber(const stNumberBox* box)
{
    if (!box || !box->edtNumber)
        return 0;
    return ClampTyped(Str2Int(box->edtNumber->GetCaption()), box->nTotalNum);
}

int CBoxMgr::GetTradeNumber(const stTradeBox* box)
{
    if (!box || !box->edtNumber)
        return 0;
    return ClampTyped(Str2Int(box->edtNumber->GetCaption()), box->nTotalNum);
}

// Hidden forms are free again: the next Show of their kind may take them, together with their
// records.
void CBoxMgr::CloseAllBox()
{
    s_Trade.HideAll();
    s_Select.HideAll();
    s_Number.HideAll();
    s_Password.HideAll();
    s_Msg.HideAll();
}

// All five templates are checked before the first one is added. A failed start therefore leaves
// the lists empty, and the initial _Forget keeps a repeated start from adding a template twice.
bool CBoxMgr::Init()
{
    _Forget();
    CForm* trade = FindTemplete("frmTrade");
    if (!trade || !HasControl<CEdit>(trade, "edtNumber") || !HasControl<CLabel>(trade, "labPrice") ||
        !HasControl<CLabel>(trade, "labName"))
        return false;
    CForm* select = FindTemplete("frmSelect");
    if (!select || !HasControl<CLabelEx>(select, "labInfo"))
        return false;
    CForm* number = FindTemplete("frmNumber");
    if (!number || !HasControl<CEdit>(number, "edtNumber") || !HasControl<CLabelEx>(number, "labInfo"))
        return false;
    CForm* pass = FindTemplete("frmPass");
    if (!pass || !HasControl<CEdit>(pass, "edtPassword") || !HasControl<CLabelEx>(pass, "labTitle"))
        return false;
    CForm* error = FindTemplete("frmError");
    if (!error || !HasControl<CLabelEx>(error, "labError"))
        return false;
    SetDigitOnly(trade);
    SetDigitOnly(number);
    _KeepMsgLayout(error);
    s_Trade.Add(trade);
    s_Select.Add(select);
    s_Number.Add(number);
    s_Password.Add(pass);
    s_Msg.Add(error);
    return true;
}

// The order matters: ForgetPointers walks the lists that _Forget empties, and the user pointers
// must go before the records they point to are freed.
void CBoxMgr::End()
{
    for (const CFormCopyList* list : {&s_Trade, &s_Select, &s_Number, &s_Password, &s_Msg})
        ForgetPointers(*list);
    _Forget();
}

// Frees the records, so a box pointer a caller still holds is invalid afterwards.
void CBoxMgr::_Forget()
{
    Records<stTradeBox>().clear();
    Records<stSelectBox>().clear();
    Records<stNumberBox>().clear();
    Records<stPasswordBox>().clear();
    Records<stMsgBox>().clear();
    s_Trade = {};
    s_Select = {};
    s_Number = {};
    s_Password = {};
    s_Msg = {};
}

void CBoxMgr::FrameMove(uint32_t tick)
{
    static CFrameTimer s_Timer(kRefreshMs);
    if (!s_Timer.IsTimeOut(tick))
        return;
    // Records outlive the showing of their forms, so hidden boxes are skipped here.
    for (const std::unique_ptr<stTradeBox>& box : Records<stTradeBox>())
        if (box->frmDialog->GetIsShow())
            RefreshTradeBox(box.get());
    for (const std::unique_ptr<stNumberBox>& box : Records<stNumberBox>())
        if (box->frmDialog->GetIsShow())
            RefreshNumberBox(box.get());
}

// The caption is rewritten just when the number is out of range, which leaves valid typing
// undisturbed. With a maximum of 20 and a price of 150, a typed 35 becomes 20 and the total reads
// 3000. Without a maximum the amount is not corrected and may be negative, hence the lower bound
// on the total.
void CBoxMgr::RefreshTradeBox(stTradeBox* box)
{
    if (!box->edtNumber)
        return;
    int amount = Str2Int(box->edtNumber->GetCaption());
    if (box->nTotalNum > 0) {
        if (amount > box->nTotalNum) {
            amount = box->nTotalNum;
            box->edtNumber->SetCaption(std::to_string(amount).c_str());
        }
        if (amount < 0) {
            amount = 0;
            box->edtNumber->SetCaption("0");
        }
    }
    // Both factors reach 1e9: the product is kept inside the int range.
    const double total = std::clamp(static_cast<double>(amount) * box->fPrice,
                                    static_cast<double>(std::numeric_limits<int>::min()),
                                    static_cast<double>(std::numeric_limits<int>::max()));
    if (box->labPrice)
        box->labPrice->SetCaption(GroupedAmount(static_cast<int>(total)).c_str());
}

// A maximum below 1 means there is no limit, and then even a negative number stays in the edit;
// GetNumber still turns it into 0.
void CBoxMgr::RefreshNumberBox(stNumberBox* box)
{
    if (box->nTotalNum < 1 || !box->edtNumber)
        return;
    int value = Str2Int(box->edtNumber->GetCaption());
    if (value > box->nTotalNum) {
        value = box->nTotalNum;
        box->edtNumber->SetCaption(std::to_string(value).c_str());
    }
    if (value < 0)
        box->edtNumber->SetCaption("0");
}

} // namespace GUI
