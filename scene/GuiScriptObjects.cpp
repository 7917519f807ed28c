// The UI_ functions that build forms and controls and connect them.
#include "scene/GuiScriptFunctions.h"

#include "gui/controls/C3DCompent.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CCheckGroup.h"
#include "gui/controls/CCombo.h"
#include "gui/controls/CDragTitle.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CFastCommand.h"
#include "gui/controls/CFixList.h"
#include "gui/controls/CFlashImage.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CPageItem.h"
#include "gui/controls/CProgressBar.h"
#include "gui/controls/CRichEdit.h"
#include "gui/controls/CRichMemo.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CSkillList.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTitle.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "gui/core/CMenu.h"
#include "scene/GuiScriptArgs.h"

using namespace GUI;
using namespace guiscript;

namespace {

// The control class of each type number of UI_CreateCompent; null for 26
// and for numbers outside the table.
CGuiData* NewCompent(CForm& form, int type)
{
    // Scripts pass these numbers as plain integers, so renumbering a case would make existing
    // calls build a different class. A new class should take an unused number.
    switch (type) {
    case 0: return new CLabel(form);
    case 1: return new CLabelEx(form);
    case 2: return new CTextButton(form);
    case 3: return new CCombo(form);
    case 4: return new CEdit(form);
    case 5: return new CImage(form, 1);
    case 6: return new CList(form);
    case 7: return new CProgressBar(form, 0);
    case 8: return new CCheckBox(form);
    case 9: return new CCheckGroup(form);
    case 10: return new CGrid(form);
    case 11: return new CPage(form);
    case 12: return new CFixList(form);
    case 13: return new CCheckFixList(form);
    case 14: return new CDragTitle(form);
    case 15: return new CTreeView(form);
    case 16: return new CFrameImage(form);
    case 17: return new C3DCompent(form);
    case 18: return new CMemo(form);
    case 19: return new CMemoEx(form);
    case 20: return new CGoodsGrid(form);
    case 21: return new CFastCommand(form);
    case 22: return new COneCommand(form);
    case 23: return new CFlashImage(form, 1);
    case 24: return new CScroll(form);
    case 25: return new CSkillList(form);
    // A menu is the one class here built without the form. UI_CreateCompent still checks the form
    // id first, so type 27 fails too when that id names no form.
    case 27: return new CMenu();
    case 28: return new CRichMemo(form);
    case 29: return new CTitle(form);
    case 30: return new CRichEdit(form);
    default: return nullptr;
    }
}

// Last step shared by the creating functions. The script order is size then position, while SetPos
// runs before SetSize: a call with w 100, h 20, left 5, top 8 ends in SetPos(5, 8) and
// SetSize(100, 20). The returned id is the only hold on the new object that the caller gets, and
// later calls find the object by it.
int Placed(CGuiData* obj, const char* name, int w, int h, int left, int top)
{
    obj->SetName(name);
    obj->SetPos(left, top);
    obj->SetSize(w, h);
    return obj->GetID();
}

} // namespace

int UI_CreateForm(const char* name, int /*unused*/, int w, int h, int left, int top, int tiled, int border)
{
    // The form registers unnamed, as every form built here does, and takes
    // its name afterwards: two scenes' templates may each hold a form of one
    // name.
    auto* form = new CForm();
    // Both flags are set on the frame image that the form already owns. The picture itself comes
    // later, through UI_LoadFormImage.
    form->GetFrameImage()->SetIsTileCenter(IsOn(tiled));
    form->GetFrameImage()->SetIsBorder(IsOn(border));
    return Placed(form, name, w, h, left, top);
}

// Checks the form before building anything, because the constructors take it by reference. For an
// unknown type nothing is allocated and the answer is kFail. Type 4 on a valid form, for example,
// builds a CEdit, names and places it, and answers its id.
int UI_CreateCompent(int formId, int type, const char* name, int w, int h, int left, int top)
{
    auto* form = Get<CForm>(formId);
    if (!form)
        return kFail;
    CGuiData* control = NewCompent(*form, type);
    return control ? Placed(control, name, w, h, left, top) : kFail;
}

// List views have no number in NewCompent because their constructor also needs columns and style,
// which UI_CreateCompent has no arguments for.
int UI_CreateListView(int formId, const char* name, int w, int h, int left, int top, int columns, int style)
{
    auto* form = Get<CForm>(formId);
    if (!form)
        return kFail;
    return Placed(new CListView(*form, columns, style), name, w, h, left, top);
}

// UI_CreateCompent and UI_CreateListView make no AddCompent call themselves, so a script links the
// control to its container here, using the ids they returned. The container may refuse, and its
// answer is passed on.
int UI_AddCompent(int containerId, int controlId)
{
    auto* container = Get<CContainer>(containerId);
    auto* control = Get<CCompent>(controlId);
    return Result(container && control && container->AddCompent(control));
}

// Both ids must name the exact kinds of control, a check group and a check box. The && chain stops
// at the first null, so AddCheckBox is reached only with two valid objects.
int UI_AddGroupBox(int groupId, int boxId)
{
    auto* group = Get<CCheckGroup>(groupId);
    auto* box = Get<CCheckBox>(boxId);
    return Result(group && box && group->AddCheckBox(box));
}

// The target comes first here, whereas UI_CopyImage takes the source first. Swapping the ids would
// overwrite the wrong object.
int UI_CopyCompent(int targetId, int sourceId)
{
    CGuiData* target = Get(targetId);
    CGuiData* source = Get(sourceId);
    if (!target || !source)
        return kFail;
    // A source of another class copies nothing, which the scripts never learn.
    (void)target->CopyFrom(source);
    return kOk;
}

// The page builds the item itself, so there is no name, size or position to pass. The id returned
// is what UI_GetPageItemObj expects.
int UI_CreatePageItem(int pageId)
{
    auto* page = Get<CPage>(pageId);
    return page ? IdOf(page->NewPage()) : kFail;
}

int UI_GetPageItemObj(int itemId, int which)
{
    auto* item = Get<CPageItem>(itemId);
    if (!item)
        return kFail;
    return IdOf(IsOn(which) ? item->GetTitle() : item->GetBackground());
}

// A combo or list view answers the id of its inner list, and a plain list answers its own. For an
// unknown id obj is null, each cast gives null, and IdOf receives null, just as it does for an
// object of another class.
int UI_GetList(int id)
{
    CGuiData* obj = Get(id);
    if (auto* combo = dynamic_cast<CCombo*>(obj))
        return IdOf(combo->GetList());
    if (auto* view = dynamic_cast<CListView*>(obj))
        return IdOf(view->GetList());
    return IdOf(dynamic_cast<CList*>(obj));
}

int UI_GetScroll(int id)
{
    CGuiData* obj = Get(id);
    // Stays null when no cast below succeeds, so an unknown id and a control without a branch here
    // end the same way in IdOf. A new control with a scroll bar needs its own branch.
    CScroll* scroll = nullptr;
    // The first successful cast decides. If one tested class ever derives from another, the
    // derived one must be tested first. List views and combos reach the bar through their inner
    // list.
    if (auto* list = dynamic_cast<CList*>(obj))
        scroll = list->GetScroll();
    else if (auto* view = dynamic_cast<CListView*>(obj))
        scroll = view->GetList()->GetScroll();
    else if (auto* combo = dynamic_cast<CCombo*>(obj))
        scroll = combo->GetList()->GetScroll();
    else if (auto* tree = dynamic_cast<CTreeView*>(obj))
        scroll = tree->GetScroll();
    else if (auto* grid = dynamic_cast<CGoodsGrid*>(obj))
        scroll = grid->GetScroll();
    else if (auto* memo = dynamic_cast<CMemo*>(obj))
        scroll = memo->GetScroll();
    else if (auto* page = dynamic_cast<CMemoEx*>(obj))
        scroll = page->GetScroll();
    else if (auto* rich = dynamic_cast<CRichMemo*>(obj))
        scroll = rich->GetScroll();
    else if (auto* skills = dynamic_cast<CSkillList*>(obj))
        scroll = skills->GetScroll();
    return IdOf(scroll);
}

// Takes the id that UI_GetScroll answers and gives access to the bar's pieces, so that a script
// can style them like other controls. A part outside 0 to 2 fails.
int UI_GetScrollObj(int scrollId, int part)
{
    auto* scroll = Get<CScroll>(scrollId);
    if (!scroll)
        return kFail;
    switch (part) {
    case 0: return IdOf(scroll->GetBackButton());
    case 1: return IdOf(scroll->GetForwardButton());
    case 2: return IdOf(scroll->GetThumb());
    default: return kFail;
    }
}
