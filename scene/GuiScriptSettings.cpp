// The UI_ functions for forms and form templates, settings any GUI object
// has, and pictures.
#include "scene/GuiScriptFunctions.h"

#include "gui/controls/CImage.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CFramePic.h"
#include "gui/draw/CGuiPic.h"
#include "scene/GuiScriptArgs.h"
#include "tulua/TuLua.h"

using namespace GUI;
using namespace guiscript;

namespace {

// The stretching scale of a picture region.
constexpr float kStretch = 0.0f;

// The script functions take the frame before the size, but LoadImage wants it after: frame 2 with
// w 32 and h 16 becomes LoadImage(file, 32, 16, 2, ...). An unknown id or an object without a
// picture gives null for pic, and the load is not tried.
int LoadPicture(int id, const char* file, int frame, int w, int h, int x, int y, float scaleX, float scaleY)
{
    CGuiData* obj = Get(id);
    CGuiPic* pic = obj ? obj->GetImage() : nullptr;
    return Result(pic && pic->LoadImage(file, w, h, frame, x, y, scaleX, scaleY));
}

} // namespace

int UI_FormSetIsEscClose(int formId, int on)
{
    return With<CForm>(formId, [&](CForm& form) { form.SetIsEscClose(IsOn(on)); });
}

// The button must belong to this very form. Without the GetForm check, a form could be given the
// button of another form as its Enter button.
int UI_FormSetEnterButton(int formId, int buttonId)
{
    auto* form = Get<CForm>(formId);
    auto* button = Get<CTextButton>(buttonId);
    if (!form || !button || button->GetForm() != form)
        return kFail;
    form->SetEnterButton(button);
    return kOk;
}

// Only the low byte of the key is kept, so 321 (0x141) sets the same hot key as 65 (0x41). The
// second argument is ignored; the key is the third.
int UI_FormSetHotKey(int formId, int /*unused*/, int key)
{
    return With<CForm>(formId, [&](CForm& form) { form.SetHotKey(static_cast<char>(key & 0xFF)); });
}

// Naming CGuiData in the call turns off virtual dispatch, so an override of SetIsShow in CForm is
// not run. Dropping the qualifier would change what the script call does.
int UI_ShowForm(int formId, int on)
{
    // The flag only: a form shown this way runs no show events.
    return With<CForm>(formId, [&](CForm& form) { form.CGuiData::SetIsShow(IsOn(on)); });
}

// Same as UI_SetFormStyleEx with both offsets at 0.
int UI_SetFormStyle(int formId, int style)
{
    return With<CForm>(formId, [&](CForm& form) { form.SetStyle(style, 0, 0, false); });
}

int UI_SetFormStyleEx(int formId, int style, int xOffset, int yOffset)
{
    return With<CForm>(formId, [&](CForm& form) { form.SetStyle(style, xOffset, yOffset, false); });
}

// Works on the frame image inside a form. UI_LoadFrameImage does the same for a frame image
// control, and neither accepts the other's id.
int UI_LoadFormImage(int formId, const char* file, int w, int h, int x, int y, const char* borderFile, int bw, int bh)
{
    auto* form = Get<CForm>(formId);
    return Result(form && form->GetFrameImage()->LoadImage(file, w, h, x, y, borderFile, bw, bh));
}

int UI_SetFormTempleteMax(int count) { return Result(CFormMgr::I().SetFormTempleteMax(count)); }

// Adds the form to the templates that exist at the time of the call, so the template maximum
// should be set first. The result of each add is dropped; a script that needs to know whether one
// add worked uses UI_AddFormToTemplete.
int UI_AddAllFormTemplete(int formId)
{
    return With<CForm>(formId, [](CForm& form) {
        for (int i = 0; i < CFormMgr::I().GetTempleteMax(); ++i)
            (void)CFormMgr::I().AddFormToTemplete(&form, i);
    });
}

int UI_AddFormToTemplete(int formId, int index)
{
    auto* form = Get<CForm>(formId);
    return Result(form && CFormMgr::I().AddFormToTemplete(form, index));
}

int UI_SwitchTemplete(int index) { return Result(CFormMgr::I().SwitchTemplete(index)); }

int UI_SetSize(int id, int w, int h)
{
    return With(id, [&](CGuiData& obj) { obj.SetSize(w, h); });
}

int UI_SetPos(int id, int left, int top)
{
    return With(id, [&](CGuiData& obj) { obj.SetPos(left, top); });
}

int UI_SetCaption(int id, const char* text)
{
    return With(id, [&](CGuiData& obj) { obj.SetCaption(text); });
}

// Scripts pass a signed integer, and the cast keeps its bits: -1 becomes 0xFFFFFFFF.
int UI_SetTextColor(int id, int color)
{
    return With(id, [&](CGuiData& obj) { obj.SetTextColor(static_cast<uint32_t>(color)); });
}

int UI_SetIsEnabled(int id, int on)
{
    return With(id, [&](CGuiData& obj) { obj.SetIsEnabled(IsOn(on)); });
}

// As in UI_ShowForm, the qualified call skips overrides of SetIsShow in the control's class.
int UI_SetIsShow(int id, int on)
{
    // The flag only: no focus moves to a control shown this way.
    return With(id, [&](CGuiData& obj) { obj.CGuiData::SetIsShow(IsOn(on)); });
}

int UI_SetIsDrag(int id, int on)
{
    return With(id, [&](CGuiData& obj) { obj.SetIsDrag(IsOn(on)); });
}

int UI_SetTag(int id, int tag)
{
    return With(id, [&](CGuiData& obj) { obj.nTag = tag; });
}

int UI_SetHint(int id, const char* hint)
{
    return With(id, [&](CGuiData& obj) { obj.SetHint(hint); });
}

int UI_SetMargin(int id, int left, int top, int right, int bottom)
{
    return With(id, [&](CGuiData& obj) { obj.SetMargin(left, top, right, bottom); });
}

// The mask wraps rather than clamps: 255 stays 255, 256 becomes 0 and 300 becomes 44.
int UI_SetAlpha(int id, int alpha)
{
    return With(id, [&](CGuiData& obj) { obj.SetAlpha(static_cast<uint8_t>(alpha & 0xFF)); });
}

// Alignment and key focus belong to CCompent, so these two setters ask for that class, unlike the
// neighbouring ones that take any GUI object.
int UI_SetAlign(int id, int align)
{
    return With<CCompent>(id, [&](CCompent& control) { control.SetAlign(align); });
}

int UI_SetIsKeyFocus(int id, int on)
{
    return With<CCompent>(id, [&](CCompent& control) { control.SetIsKeyFocus(IsOn(on)); });
}

// Passes kStretch for both axes; UI_LoadScaleImage is the variant where the script chooses the
// scales.
int UI_LoadImage(int id, const char* file, int frame, int w, int h, int x, int y)
{
    return LoadPicture(id, file, frame, w, h, x, y, kStretch, kStretch);
}

int UI_LoadScaleImage(int id, const char* file, int frame, int w, int h, int x, int y, float scaleX, float scaleY)
{
    return LoadPicture(id, file, frame, w, h, x, y, scaleX, scaleY);
}

// An object without a picture is skipped silently. The lambda returns nothing, so the answer tells
// the script whether the object was found, not whether a picture was changed. UI_SetImageAlpha
// behaves the same way.
int UI_SetMaxImage(int id, int frames)
{
    return With(id, [&](CGuiData& obj) {
        if (CGuiPic* pic = obj.GetImage())
            pic->SetMax(frames);
    });
}

int UI_SetImageAlpha(int id, int alpha)
{
    return With(id, [&](CGuiData& obj) {
        if (CGuiPic* pic = obj.GetImage())
            pic->SetAlpha(static_cast<uint8_t>(alpha & 0xFF));
    });
}

// Source first, then target. Both objects must have a picture; otherwise the target stays as it
// was.
int UI_CopyImage(int sourceId, int targetId)
{
    CGuiData* source = Get(sourceId);
    CGuiData* target = Get(targetId);
    CGuiPic* from = source ? source->GetImage() : nullptr;
    CGuiPic* to = target ? target->GetImage() : nullptr;
    if (!from || !to)
        return kFail;
    to->Copy(*from);
    return kOk;
}

int UI_LoadFrameImage(int id, const char* file, int w, int h, int x, int y, const char* borderFile, int bw, int bh)
{
    auto* image = Get<CFrameImage>(id);
    return Result(image && image->GetFrameImage()->LoadImage(file, w, h, x, y, borderFile, bw, bh));
}

int UI_LoadButtonImage(int id, const char* file, int w, int h, int x, int y, int horizontal)
{
    auto* button = Get<CTextButton>(id);
    return Result(button && button->LoadImage(file, w, h, x, y, IsOn(horizontal)));
}

// The load result is dropped, so the script gets kOk even when the file could not be loaded.
int UI_LoadScript(const char* path)
{
    (void)TLU_LoadScript(path);
    return kOk;
}
