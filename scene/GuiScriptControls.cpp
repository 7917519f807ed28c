// The UI_ functions for grids, the skill list, memos, pages, labels, titles,
// menus and the tree's prefix pictures.
#include "scene/GuiScriptFunctions.h"

#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CGrid.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CMemoEx.h"
#include "gui/controls/CPage.h"
#include "gui/controls/CRichMemo.h"
#include "gui/controls/CSkillList.h"
#include "gui/controls/CTitle.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CMenu.h"
#include "gui/draw/CFramePic.h"
#include "gui/draw/CGuiPic.h"
#include "scene/GuiScriptArgs.h"

#include <cstdint>

using namespace GUI;
using namespace guiscript;

namespace {

// A memo or quest page takes the setting; any other object answers 1
// unchanged, as long as the id names one.
template <typename Fn>
int WithMemo(int id, Fn fn)
{
    // The object is fetched as a plain CGuiData first, so that an id that names nothing (-1) can
    // be told from an object of another class (1). With<CMemo> would answer -1 for both.
    CGuiData* obj = Get(id);
    if (!obj)
        return kFail;
    // fn is called with a CMemo in one branch and a CMemoEx in the other, so callers must pass a
    // generic lambda, and both classes need the setter it calls.
    if (auto* memo = dynamic_cast<CMemo*>(obj))
        fn(*memo);
    else if (auto* page = dynamic_cast<CMemoEx*>(obj))
        fn(*page);
    return kOk;
}

} // namespace

int UI_GridLoadSelectImage(int gridId, const char* file, int w, int h, int x, int y)
{
    // The result of LoadImage is dropped: 1 tells the script that the id names a CGrid, not that
    // the picture was loaded.
    return With<CGrid>(gridId, [&](CGrid& grid) {
        (void)grid.GetSelectImage()->GetImage()->LoadImage(file, w, h, 0, x, y);
    });
}

int UI_SetGridIsDragSize(int gridId, int /*unused*/)
{
    return With<CGrid>(gridId, [](CGrid& grid) { grid.HideSizeHandle(); });
}

int UI_SetGridSpace(int gridId, int x, int y)
{
    // Each grid class is asked for by its own type. A goods grid is served and returns here; an id
    // that is neither class ends in With's -1.
    if (auto* goods = Get<CGoodsGrid>(gridId)) {
        goods->SetSpace(x, y);
        return kOk;
    }
    return With<CGrid>(gridId, [&](CGrid& grid) { grid.SetSpace(x, y); });
}

int UI_SetGridContent(int gridId, int rows, int columns)
{
    // A refused size keeps the cells, which the scripts do not learn.
    return With<CGoodsGrid>(gridId, [&](CGoodsGrid& grid) { (void)grid.SetContent(rows, columns); });
}

int UI_SetGridUnitSize(int gridId, int w, int h)
{
    // Takes the same two classes as UI_SetGridSpace, but tries CGrid first. The early return keeps
    // a second setter from running on the same object.
    if (auto* grid = Get<CGrid>(gridId)) {
        grid->SetUnitSize(w, h);
        return kOk;
    }
    return With<CGoodsGrid>(gridId, [&](CGoodsGrid& goods) { goods.SetUnitSize(w, h); });
}

int UI_GoodGridLoadUnitImage(int gridId, const char* file, int w, int h, int x, int y)
{
    return With<CGoodsGrid>(gridId, [&](CGoodsGrid& grid) { (void)grid.GetUnitImage()->LoadImage(file, w, h, 0, x, y); });
}

int UI_AddFaceToGrid(int gridId, const char* file, int w, int h, int x, int y, int frames, int tag)
{
    // The face is made inside the lambda, after the class check, so a wrong id allocates nothing.
    // AddItem hands the raw pointer to the grid, and nothing here deletes it.
    return With<CGrid>(gridId, [&](CGrid& grid) {
        auto* face = new CGraph(file, w, h, x, y, frames);
        // The unit size is read once, at this call. With cells of 32 by 32 the face is scaled to
        // 32 by 32, whatever w and h its region has in the file.
        face->GetImage()->SetScale(grid.GetUnitWidth(), grid.GetUnitHeight());
        face->nTag = tag;
        grid.AddItem(face);
    });
}

int UI_LoadSkillListButtonImage(int listId, const char* file, int w, int h, int x, int y, int drawW, int drawH)
{
    // The button's frames lie side by side in one file, each w wide. With x = 100 and w = 20,
    // frame 0 is cut at 100 and frame 1 at 120, both at the same y.
    return With<CSkillList>(listId, [&](CSkillList& list) {
        CGuiPic* pic = list.GetButtonImage();
        for (int frame = 0; frame < CSkillList::kButtonFrames; ++frame)
            (void)pic->LoadImage(file, w, h, frame, x + frame * w, y, 1.0f, 1.0f);
        // The drawn size is set once, after the loop, because the loads pass a scale of 1 of their
        // own.
        pic->SetScale(drawW, drawH);
    });
}

int UI_SetMemoMaxNumPerRow(int memoId, int n)
{
    return WithMemo(memoId, [&](auto& memo) { memo.SetMaxNumPerRow(n); });
}

int UI_SetMemoPageShowNum(int memoId, int n)
{
    return WithMemo(memoId, [&](auto& memo) { memo.SetPageShowNum(n); });
}

int UI_SetMemoRowHeight(int memoId, int height)
{
    return WithMemo(memoId, [&](auto& memo) { memo.SetRowHeight(height); });
}

int UI_RichSetMaxLine(int memoId, int lines)
{
    // The cast keeps the low 16 bits: 300 arrives as 300, 70000 as 4464.
    return With<CRichMemo>(memoId, [&](CRichMemo& memo) { memo.SetMaxLine(static_cast<uint16_t>(lines)); });
}

int UI_RichSetClipRect(int memoId, int left, int top, int right, int bottom)
{
    // The last two numbers are the right and bottom edges, not a width and a height.
    return With<CRichMemo>(memoId, [&](CRichMemo& memo) { memo.SetClipRect({left, top, right, bottom}); });
}

int UI_SetPageButton(int pageId, int style, int w, int h)
{
    // The style is set either way, but the size counts only as a pair: w = 30 with h = 0 keeps
    // both the old width and the old height.
    return With<CPage>(pageId, [&](CPage& page) {
        if (w > 0 && h > 0)
            page.SetPageButton(style, w, h);
        else
            page.SetPageButton(style, page.GetButtonWidth(), page.GetButtonHeight());
    });
}

int UI_SetLabelExFont(int labelId, int font, int shadow, int shadowColor)
{
    // The shadow colour is stored even when shadow is 0. Scripts pass colours as signed ints, and
    // the cast keeps their bits, so -1 becomes 0xFFFFFFFF.
    return With<CLabelEx>(labelId, [&](CLabelEx& label) {
        label.SetFont(font);
        label.SetIsShadow(IsOn(shadow));
        label.SetShadowColor(static_cast<uint32_t>(shadowColor));
    });
}

int UI_SetLabelExShadowColor(int labelId, int color)
{
    return With<CLabelEx>(labelId, [&](CLabelEx& label) { label.SetShadowColor(static_cast<uint32_t>(color)); });
}

int UI_SetTitleFont(int titleId, int font, int color, int offset)
{
    return With<CTitle>(titleId, [&](CTitle& title) {
        title.SetFont(font);
        title.SetTextColor(static_cast<uint32_t>(color));
        title.SetTextOffset(offset);
    });
}

int UI_MenuLoadSelect(int menuId, const char* file, int w, int h, int x, int y)
{
    return With<CMenu>(menuId, [&](CMenu& menu) { (void)menu.GetSelectImage()->LoadImage(file, w, h, 0, x, y); });
}

int UI_MenuLoadImage(int menuId, int border, int tiled, const char* file, int w, int h, int x, int y,
                     const char* borderFile, int bw, int bh)
{
    // UI_CreateForm takes tiled before border, the other way round. Both are ints, so swapped
    // arguments still compile.
    return With<CMenu>(menuId, [&](CMenu& menu) {
        CFramePic* frame = menu.GetFrameImage();
        frame->SetIsBorder(IsOn(border));
        frame->SetIsTileCenter(IsOn(tiled));
        (void)frame->LoadImage(file, w, h, x, y, borderFile, bw, bh);
    });
}

int UI_MenuAddText(int menuId, const char* text)
{
    return With<CMenu>(menuId, [&](CMenu& menu) { (void)menu.AddItem(text); });
}

int UI_TreeLoadImage(int treeId, int which, const char* file, int w, int h, int x, int y, int drawW, int drawH)
{
    // With would answer 1 for any tree, but a bad value of which must fail too, so the checks are
    // written out here.
    auto* tree = Get<CTreeView>(treeId);
    if (!tree)
        return kFail;
    CGuiPic* pic = nullptr;
    if (which == 0)
        pic = tree->GetAddImage();
    else if (which == 1)
        pic = tree->GetSubImage();
    // Reached with null when which is neither 0 nor 1, for example 2; the tree's pictures are then
    // left as they are.
    if (!pic)
        return kFail;
    (void)pic->LoadImage(file, w, h, 0, x, y);
    pic->SetScale(drawW, drawH);
    return kOk;
}
