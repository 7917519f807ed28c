/*
 * Runs the ship form, which either designs a new boat or shows an existing one, with a turnable 3D
 * preview. A record enters through Open or OpenBoat and passes through Fill, which renews the
 * preview, part numbers and texts; ShowTradeBoat takes just a name and a model. For an existing
 * boat, m_nBoatID leads to a cargo room and a character whose attributes are read again at
 * intervals by FrameMove. Controls are reached by index through m_pControls, and the static
 * callbacks find the form through s_pInstance. Init has to succeed before the other calls have
 * controls to work on.
 */
#include "scene/ShipBuildForm.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "engine/VLInterfaceMgr.h"
#include "engine/VLRender.h"
#include "engine/lwPoseCtrl.h"
#include "gui/controls/C3DCompent.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/GameRequests.h"
#include "platform/Gbk.h"
#include "scene/CGameScene.h"
#include "tables/WordFilter.h"
#include "ui/CBoatMgr.h"
#include "ui/CBourseMgr.h"
#include "ui/CTradeMgr.h"
#include "ui/social/IsValidName.h"
#include "world/CCharacter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

using namespace GUI;

namespace {

constexpr int kWorldTemplete = 1;
// The engine's option that loads resources in the background.
constexpr int kLoadOption = 1;
constexpr int kPreviewType = 500;
constexpr int kPreviewPose = 1;
constexpr int kPreviewFrameRate = 30;
// Added to the yaw when the boat is drawn, so a yaw of 0 already shows it turned by this much.
constexpr int kPreviewYawOffset = 120;
constexpr float kPreviewScale = 20.0f;
constexpr int kPanelLeft = 0;
// Places the cargo panel once it has become a child of this form.
constexpr int kPanelTop = 242;
constexpr int kLeftButton = 0;

constexpr int kTextEmptyName = 390;
constexpr int kTextNameLength = 391;
constexpr int kTextPanelBusy = 392;
constexpr int kTextBadName = 51;

// Attribute numbers of a boat's values.
constexpr int16_t kAttrLevel = 0;
constexpr int16_t kAttrExp = 15;
constexpr int16_t kAttrSpeed = 42;
// The speed label shows this divided by the attribute, in whole numbers: 500 is shown as 200.
constexpr int kSpeedScale = 100000;

// The controls by index; the cargo panel (34) is not looked up.
constexpr const char* kControlNames[ShipBuildForm::kControls] = {
    "btnHeadLeft",  "btnHeadRight",   "btnPowerLeft",    "btnPowerRight",  "btnSignLeft",    "btnSignRight",
    "btnCanonLeft", "btnCanonRight",  "btnLeft",         "btnRight",       "btnTop",         "btnDown",
    "labAtackShow", "labDefenceShow", "labSailorShow",   "labCanonShow",   "labTimeShow",    "labSpeedShow",
    "labFlyspeedShow", "labContentShow", "labMenShow",   "labShipBody",    "labShipHead",    "labShipPower",
    "labShipSign",  "labShipCanon",   "btnYes",          "btnNo",          "edtShipName",    "labShipLv",
    "labShipExp",   "chkShip",        "btnROpen",        "btnRClose",      nullptr,          "imgMomeyTitle",
    "imgSpace",     "imgShipo",       "btnClose"};

// A boat's value label: one attribute, or a pair shown "%d/%d" (second -1:
// a single value).
struct BoatValue {
    // Index of the label control that receives the text.
    int label;
    int16_t first;
    int16_t second;
};
// Attributes read while the check box is set. Both tables name the same six labels, so changing
// the check overwrites each of them and leaves no value from the other table.
constexpr BoatValue kCheckedValues[] = {
    {ShipBuildForm::kLabAtack, 58, 59}, {ShipBuildForm::kLabSailor, 1, 56},  {ShipBuildForm::kLabCanon, 2, 57},
    {ShipBuildForm::kLabTime, 69, -1},  {ShipBuildForm::kLabDefence, 60, -1}, {ShipBuildForm::kLabFlyspeed, 66, -1}};
// Attributes read while the check box is clear or missing.
constexpr BoatValue kUncheckedValues[] = {
    {ShipBuildForm::kLabAtack, 33, 34}, {ShipBuildForm::kLabSailor, 1, 31},  {ShipBuildForm::kLabCanon, 2, 32},
    {ShipBuildForm::kLabTime, 44, -1},  {ShipBuildForm::kLabDefence, 35, -1}, {ShipBuildForm::kLabFlyspeed, 41, -1}};

// The texts Open and OpenBoat clear: the name, the values, the parts, the
// level and the experience.
constexpr int kClearedTexts[] = {ShipBuildForm::kEdtShipName, ShipBuildForm::kLabShipLv, ShipBuildForm::kLabShipExp};

// Relies on the control order: indices 0 to 7 are the arrows, two for each part, left before
// right. _StepPart computes with the same order.
bool IsArrow(int index) { return index >= ShipBuildForm::kBtnHeadLeft && index <= ShipBuildForm::kBtnCanonRight; }
bool IsTurning(int index) { return index >= ShipBuildForm::kBtnLeft && index <= ShipBuildForm::kBtnDown; }

// The resource manager seen as a set of options; Show and _OnHide use it to switch background
// loading off and back.
Vexlor::VLOptionSet* LoadOptions() { return Vexlor::g_Render.GetInterfaceMgr()->GetResourceMgr(); }

// The text cut to at most `size - 1` bytes without splitting a two-byte
// character.
void CopyWholeCharacters(char* out, size_t size, const char* text)
{
    // Needs a size of at least 1 for the terminating zero. With size 6, two single bytes followed
    // by two two-byte characters keep 4 bytes: the last character would need 6, and only 5 are
    // free.
    const size_t length = std::strlen(text);
    size_t kept = 0;
    while (kept < length) {
        // A lead byte with nothing after it counts as one byte, so the step does not run past the
        // end.
        const size_t step = platform::IsLeadByte(text[kept]) && kept + 1 < length ? 2 : 1;
        if (kept + step > size - 1)
            break;
        kept += step;
    }
    std::memcpy(out, text, kept);
    out[kept] = '\0';
}

} // namespace

// The newest form takes over the static callbacks.
ShipBuildForm::ShipBuildForm() { s_pInstance = this; }

// The form's callbacks stay installed: they reach the form object only
// through the registered pointer, which no longer names this one.
ShipBuildForm::~ShipBuildForm()
{
    // A newer form may have registered itself already; its pointer must stay.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

bool ShipBuildForm::Init(CGameScene* scene)
{
    m_pScene = scene;
    m_pFormMgr = &CFormMgr::I();
    m_pForm = m_pFormMgr->FindInTemplete("frmShipBiuld", kWorldTemplete);
    // Only a missing form makes Init fail. Missing controls are logged and left null, which the
    // accessors allow for.
    if (!m_pForm) {
        LG("init", "msgShipFactory Load error: %s\n", "frmShipBiuld");
        return false;
    }
    m_p3D = dynamic_cast<C3DCompent*>(m_pForm->Find("ui3dship"));
    if (m_p3D)
        m_p3D->SetRenderEvent(_OnRender);
    else
        LG("init", "msgShipFactory Load error: %s\n", "ui3dship");
    (void)_BindControls();
    m_pForm->evtHide = _OnHide;
    // Starts with the button that opens the cargo; the one that hides it takes its place once the
    // panel shows.
    _ShowControl(kBtnROpen, true);
    _ShowControl(kBtnRClose, false);
    return true;
}

bool ShipBuildForm::_BindControls()
{
    bool all = true;
    for (int i = 0; i < kControls; ++i) {
        // The cargo slot has no name and stays null until _AttachCargoPanel puts a room's panel
        // there.
        if (!kControlNames[i])
            continue;
        m_pControls[i] = m_pForm->Find(kControlNames[i]);
        if (!m_pControls[i]) {
            LG("init", "msgShipFactory Load error: %s\n", kControlNames[i]);
            all = false;
        } else if (auto* button = dynamic_cast<CTextButton*>(m_pControls[i])) {
            button->evtMouseClick = _OnClick;
        }
    }
    if (CCheckBox* check = _Check())
        check->evtCheckChange = _OnCheck;
    if (CEdit* edit = _Edit())
        edit->evtEnter = _OnNameEnter;
    return all;
}

// Gives null for an index out of range as well as for a control not found, so the setters built on
// it simply do nothing then.
CGuiData* ShipBuildForm::GetControl(int index) const
{
    return index >= 0 && index < kControls ? m_pControls[index] : nullptr;
}

CCheckBox* ShipBuildForm::_Check() const { return dynamic_cast<CCheckBox*>(m_pControls[kChkShip]); }

CEdit* ShipBuildForm::_Edit() const { return dynamic_cast<CEdit*>(m_pControls[kEdtShipName]); }

int ShipBuildForm::_IndexOf(const CGuiData* control) const
{
    const auto found = std::find(std::begin(m_pControls), std::end(m_pControls), control);
    // A null control is refused explicitly, because std::find would match it with an empty slot
    // and report that slot's index.
    return control && found != std::end(m_pControls) ? static_cast<int>(found - std::begin(m_pControls)) : -1;
}

bool ShipBuildForm::IsShown() const { return m_pForm && m_pForm->GetIsShow(); }

void ShipBuildForm::Show(bool show)
{
    if (!m_pForm)
        return;
    if (show) {
        m_nYaw = 0;
        m_nRoll = 0;
        // Has to be read before the form is shown. Saving the option on a second Show(true) would
        // store the 0 set by the first, and closing would then leave background loading off.
        const bool wasShown = IsShown();
        m_pForm->Show();
        if (!wasShown) {
            m_nSavedLoadOption = LoadOptions()->GetOption(kLoadOption);
            LoadOptions()->SetOption(kLoadOption, 0);
        }
    } else {
        // The close callback puts the loading option back.
        m_pForm->Close();
    }
}

void ShipBuildForm::_ShowControl(int index, bool show)
{
    if (CGuiData* control = GetControl(index))
        control->SetIsShow(show);
}

void ShipBuildForm::_SetText(int index, const char* text)
{
    if (CGuiData* control = GetControl(index))
        control->SetCaption(text);
}

void ShipBuildForm::_SetNumber(int index, int value)
{
    // Room for the longest 32-bit value: 11 characters with its sign, plus the zero.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    _SetText(index, text);
}

void ShipBuildForm::_SetPair(int index, int first, int second)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", first, second);
    _SetText(index, text);
}

void ShipBuildForm::_ClearTexts()
{
    // Counts on the label indices from kLabAtack to kLabShipCanon being consecutive.
    for (int i = kLabAtack; i <= kLabShipCanon; ++i)
        _SetText(i, "");
    for (int index : kClearedTexts)
        _SetText(index, "");
}

// Sets up the check box and the cargo buttons for the current m_nType. The check also matters
// where it is hidden, since _RefreshBoatValues picks its attribute table by it. Views other than
// the two named here start unchecked, with the cargo button on offer.
void ShipBuildForm::_ShowByViewType()
{
    CCheckBox* check = _Check();
    // A boat still being designed has no cargo to open, but it can be declined, so the No button
    // shows.
    if (m_nType == kBuildView) {
        if (check)
            check->SetIsChecked(true);
        _ShowControl(kChkShip, false);
        _ShowControl(kImgShipo, false);
        _ShowControl(kBtnRClose, false);
        _ShowControl(kBtnROpen, false);
        _ShowControl(kBtnNo, true);
    } else if (m_nType == kOtherBoatView) {
        if (check) {
            check->SetIsChecked(true);
            check->SetIsEnabled(false);
        }
        _ShowControl(kChkShip, true);
        _ShowControl(kImgShipo, true);
        _ShowControl(kBtnRClose, false);
        _ShowControl(kBtnROpen, false);
        _ShowControl(kBtnNo, false);
    } else {
        if (check)
            check->SetIsChecked(false);
        _ShowControl(kChkShip, true);
        _ShowControl(kImgShipo, true);
        _ShowControl(kBtnRClose, false);
        _ShowControl(kBtnROpen, true);
        _ShowControl(kBtnNo, false);
    }
}

// Makes the preview match the model. An unchanged model returns at once and keeps the present
// character, so filling the form again with the same parts loads nothing.
bool ShipBuildForm::_UpdatePreview(const int32_t (&model)[stNetBoatInfo::kModelWords])
{
    if (std::memcmp(model, m_nModel, sizeof(m_nModel)) == 0)
        return true;
    // The copy goes with the old preview, so that its block builds again
    // should this one fail.
    m_pPreview.reset();
    std::fill(std::begin(m_nModel), std::end(m_nModel), 0);
    auto preview = std::make_unique<CCharacter>();
    int ids[stNetBoatInfo::kModelWords];
    std::copy(std::begin(model), std::end(model), ids);
    // Loaded into a local character first; m_pPreview and the model copy are set only after
    // success, so a half-loaded boat is not drawn.
    if (!preview->LoadShipParts(kPreviewType, ids)) {
        LG("error", "ship preview: the parts %d %d %d cannot be loaded; the form keeps its content\n", ids[0],
           ids[1], ids[2]);
        return false;
    }
    preview->PlayPose(kPreviewPose, Vexlor::PLAY_LOOP, -1, kPreviewFrameRate, false);
    m_pPreview = std::move(preview);
    std::copy(std::begin(model), std::end(model), m_nModel);
    return true;
}

// Writes the values as the record carries them. For an existing boat, _RefreshBoatValues later
// replaces the numbers with those of the boat itself.
void ShipBuildForm::_ShowRecordTexts(const stNetBoatInfo& record)
{
    const int32_t* value = record.nValue;
    _SetPair(kLabAtack, value[1], value[2]);
    _SetPair(kLabSailor, value[3], value[4]);
    _SetPair(kLabCanon, value[8], value[9]);
    // The record gives only a capacity, so the used space is shown as 0: a capacity of 40 reads
    // "0/40".
    _SetPair(kLabContent, 0, record.sCapacity);
    _SetNumber(kLabDefence, value[7]);
    _SetNumber(kLabTime, value[5]);
    _SetNumber(kLabSpeed, value[11]);
    _SetNumber(kLabFlyspeed, value[10]);
    _SetNumber(kLabMen, value[0]);
    _SetText(kLabShipBody, record.szBody);
    _SetText(kLabShipHead, record.szHead);
    _SetText(kLabShipPower, record.szPower);
    _SetText(kLabShipSign, record.szSign);
    _SetText(kLabShipCanon, record.szCanon);
}

// Shows or hides the part arrows and the Yes button together, then settles the name field. The
// name decides on its own whether the field is locked, whatever the editable flag says.
void ShipBuildForm::_SetEditable(bool editable, const char* name)
{
    for (int i = kBtnHeadLeft; i <= kBtnCanonRight; ++i)
        _ShowControl(i, editable);
    _ShowControl(kBtnYes, editable);
    CEdit* edit = _Edit();
    if (!edit)
        return;
    // A given name is shown and locked. Null or empty leaves the field open and does not touch its
    // text, so callers that want it blank clear it beforehand.
    if (name && name[0]) {
        edit->SetCaption(name);
        edit->SetIsEnabled(false);
    } else {
        edit->SetIsEnabled(true);
    }
}

bool ShipBuildForm::Fill(const stNetBoatInfo& record, bool editable, const char* name)
{
    _ShowByViewType();
    // Done before parts and texts are taken over, so a model that cannot be loaded does not leave
    // a new record beside an old preview.
    if (!_UpdatePreview(record.nModel))
        return false;
    // Kept as the starting point from which _StepPart counts.
    std::copy(std::begin(record.byPart), std::end(record.byPart), m_byParts);
    _ShowRecordTexts(record);
    _SetEditable(editable, name);
    // Show(true) resets the turning angles, so a form already open is left alone and the boat
    // keeps the view the player turned it to.
    if (!IsShown())
        Show(true);
    return true;
}

bool ShipBuildForm::Open(const stNetBoatInfo& record, bool editable, const char* name)
{
    _ClearTexts();
    if (!Fill(record, editable, name))
        return false;
    _ShowControl(kImgMomeyTitle, true);
    _ShowControl(kImgSpace, false);
    _SetNumber(kLabMen, record.nValue[0]);
    // A boat not built yet has no attributes to read, so level and experience are given their
    // starting values.
    _SetText(kLabShipLv, "1");
    _SetText(kLabShipExp, "0");
    return true;
}

bool ShipBuildForm::OpenBoat(const stNetBoatInfo& record, bool editable, const char* name)
{
    // Comes first for two reasons: a busy cargo panel is refused before the form changes, and
    // m_nType may become kOtherBoatView here, which Fill then uses to arrange the controls.
    if (!_AttachCargoPanel())
        return false;
    _ClearTexts();
    if (!Fill(record, editable, name))
        return false;
    if (!_RefreshBoatValues())
        return false;
    _ShowControl(kImgMomeyTitle, false);
    _ShowControl(kImgSpace, true);
    // Fill wrote a number into this label; an existing boat shows the record's third text there
    // instead.
    _SetText(kLabMen, record.szThird);
    _SetEditable(editable, name);
    return true;
}

// Prepares the form for a boat offered in a trade, from its name and model alone. The cargo
// buttons are hidden because the panel is shown straight away, and the form itself is not opened
// here.
bool ShipBuildForm::ShowTradeBoat(const char* name, const int32_t (&model)[stNetBoatInfo::kModelWords])
{
    _ClearTexts();
    _ShowControl(kChkShip, false);
    _ShowControl(kImgShipo, false);
    _ShowControl(kBtnRClose, false);
    _ShowControl(kBtnROpen, false);
    if (!_AttachCargoPanel())
        return false;
    // Has to follow _AttachCargoPanel, which fills the slot and leaves the panel hidden.
    _ShowControl(kCargoPanel, true);
    if (!_UpdatePreview(model))
        return false;
    _SetEditable(false, name);
    // The result is not needed: if the boat cannot be found, the labels stay cleared.
    _RefreshBoatValues();
    return true;
}

// A negative id means no boat and gives null. A boat without a room of its own uses the spare
// room, so its cargo has a panel to appear in.
CShipRoom* ShipBuildForm::_CargoRoom() const
{
    if (m_nBoatID < 0)
        return nullptr;
    CShipRoom* room = g_stBoatMgr.FindShipRoom(static_cast<uint32_t>(m_nBoatID));
    return room ? room : g_stBoatMgr.GetSpareRoom();
}

// Prefers the character held by the room and falls back to a scene search by id; null when neither
// has it.
CCharacter* ShipBuildForm::_Boat() const
{
    const CShipRoom* room = _CargoRoom();
    if (!room)
        return nullptr;
    if (room->GetBoat())
        return room->GetBoat();
    // A boat outside the player's rooms is read from the scene.
    return m_pScene ? m_pScene->SearchByID(static_cast<uint32_t>(m_nBoatID)) : nullptr;
}

bool ShipBuildForm::_AttachCargoPanel()
{
    if (m_nBoatID < 0)
        return false;
    // No room of its own means the boat is not the player's. The test asks the manager directly,
    // since _CargoRoom would hide the difference behind the spare room.
    if (!g_stBoatMgr.FindShipRoom(static_cast<uint32_t>(m_nBoatID)))
        m_nType = kOtherBoatView;
    CShipRoom* room = _CargoRoom();
    CForm* panel = room->GetForm();
    if (!panel)
        return false;
    const CForm* bourse = g_stBourseMgr.GetForm();
    // The bourse holds the panel only if it is visible and is the panel's parent; a closed bourse
    // does not block.
    const bool heldByBourse = bourse && bourse->GetIsShow() && panel->GetParent() == bourse;
    // The trade window is recognised by its bag grid being this room's goods grid.
    const bool heldByTrade =
        g_stTradeMgr.IsTradeShow() && room->GetGoodsGrid() && g_stTradeMgr.GetBagGrid() == room->GetGoodsGrid();
    if (heldByBourse || heldByTrade) {
        if (g_pGameApp)
            g_pGameApp->SysInfo("%s", Text(kTextPanelBusy));
        return false;
    }
    // The slot may still hold another boat's panel. It is hidden before the slot is overwritten,
    // as no later _ShowControl call could reach it.
    if (CGuiData* previous = m_pControls[kCargoPanel]; previous && previous != panel)
        previous->SetIsShow(false);
    m_pControls[kCargoPanel] = panel;
    panel->SetParent(m_pForm);
    panel->SetPos(kPanelLeft, kPanelTop);
    panel->Refresh();
    // Stays hidden until the cargo button is pressed or ShowTradeBoat shows it.
    panel->SetIsShow(false);
    return true;
}

// Rewrites the value labels from the boat's current attributes. Without a room or a boat it
// returns false and leaves the labels alone. FrameMove, the check box and the turning buttons call
// it too.
bool ShipBuildForm::_RefreshBoatValues()
{
    const CShipRoom* room = _CargoRoom();
    const CCharacter* boat = _Boat();
    if (!room || !boat)
        return false;
    const SChaAttr& attr = boat->GetChaAttr();
    const CCheckBox* check = _Check();
    const bool checked = check && check->GetIsChecked();
    for (const BoatValue& value : checked ? kCheckedValues : kUncheckedValues) {
        if (value.second < 0)
            _SetNumber(value.label, attr.Get(value.first));
        else
            _SetPair(value.label, attr.Get(value.first), attr.Get(value.second));
    }
    // Here the used space is the real count of the grid, replacing the 0 from the record.
    if (const CGoodsGrid* grid = room->GetGoodsGrid())
        _SetPair(kLabContent, grid->GetUsedNum(), grid->GetMaxNum());
    const int32_t speed = attr.Get(kAttrSpeed);
    // Avoids a division by zero; "-1" stands for no speed.
    if (speed == 0)
        _SetText(kLabSpeed, "-1");
    else
        _SetNumber(kLabSpeed, kSpeedScale / speed);
    _SetNumber(kLabShipLv, attr.Get(kAttrLevel));
    _SetNumber(kLabShipExp, attr.Get(kAttrExp));
    return true;
}

// Changes only the angles; _RenderPreview applies them at the next drawing. Other button indices
// return without a refresh.
void ShipBuildForm::_Turn(int button)
{
    switch (button) {
    case kBtnLeft: m_nYaw += kTurnStep; break;
    case kBtnRight: m_nYaw -= kTurnStep; break;
    case kBtnTop: m_nRoll += kTurnStep; break;
    case kBtnDown: m_nRoll -= kTurnStep; break;
    default: return;
    }
    _RefreshBoatValues();
}

void ShipBuildForm::_StepPart(int arrow)
{
    // Two neighbouring arrows share a part, the even one counting up and the odd one down: arrow 5
    // lowers part 5 / 2 = 2. The value is a byte, so 0 lowered becomes 255.
    uint8_t& part = m_byParts[arrow / 2];
    part = static_cast<uint8_t>(arrow % 2 == 0 ? part + 1 : part - 1);
    // All four numbers are sent, not only the changed one. The labels and the preview change when
    // a new record is filled in.
    CS_ShipSelectParts(m_byParts[0], m_byParts[1], m_byParts[2], m_byParts[3]);
}

void ShipBuildForm::FrameMove()
{
    if (!IsShown())
        return;
    // Keeps turning while the button is held down over a turning arrow; _OnClick handles the
    // single click.
    if (CGameApp::IsMouseContinue(kLeftButton) && g_pGameApp) {
        const int x = g_pGameApp->GetMouseX();
        const int y = g_pGameApp->GetMouseY();
        for (int i = kBtnLeft; i <= kBtnDown; ++i)
            if (m_pControls[i] && m_pControls[i]->InRect(x, y))
                _Turn(i);
    }
    _FollowCargoPanel();
    // Counts from 0 to kRefreshFrames - 1 and starts over, so the attributes are read once every
    // kRefreshFrames calls made while the form is shown.
    m_nFrame = (m_nFrame + 1) % kRefreshFrames;
    if (m_nFrame == 0)
        _RefreshBoatValues();
}

// The panel closes with its own "x" as well: "Hide cargo" then gives way to
// "Cargo" again.
void ShipBuildForm::_FollowCargoPanel()
{
    const CGuiData* panel = m_pControls[kCargoPanel];
    const CGuiData* hide = m_pControls[kBtnRClose];
    // Acts only when the hide button shows and the panel does not; a missing panel counts as
    // closed. Where both cargo buttons are hidden, as for a trade boat, nothing changes.
    if (!hide || !hide->GetIsShow() || (panel && panel->GetIsShow()))
        return;
    _ShowControl(kBtnRClose, false);
    _ShowControl(kBtnROpen, true);
}

void ShipBuildForm::_CopyName()
{
    const CEdit* edit = _Edit();
    // Cut to fit m_szName by whole characters; a missing name field gives an empty name.
    CopyWholeCharacters(m_szName, sizeof(m_szName), edit ? edit->GetCaption() : "");
}

// Takes the name from the field into m_szName and checks that copy, so the name sent by the Yes
// button is exactly the one checked. Each failed check shows its own message and ends the
// function.
bool ShipBuildForm::CheckName()
{
    _CopyName();
    const size_t length = std::strlen(m_szName);
    if (length == 0) {
        CGameApp::MsgBox("%s", Text(kTextEmptyName));
        return false;
    }
    // The length is in bytes, so a two-byte character counts as 2 towards both limits.
    if (length < kNameMin || length > kNameMax) {
        CGameApp::MsgBox("%s", FormatMessageText(Text(kTextNameLength), kNameMin, kNameMax).c_str());
        return false;
    }
    if (!CheckFilterText(kNameFilterList, m_szName) || !IsValidName(m_szName, static_cast<uint16_t>(length))) {
        CGameApp::MsgBox("%s", Text(kTextBadName));
        return false;
    }
    return true;
}

void ShipBuildForm::_RenderPreview(int x, int y)
{
    if (!m_pPreview)
        return;
    Vexlor::VLRender& render = Vexlor::g_Render;
    // Saved because LookAt replaces the view; without restoring it at the end, later drawing would
    // use the preview's camera.
    const D3DXMATRIX worldView = render.GetWorldViewMatrix();
    render.LookAt(Vexlor::VLVector3(0.0f, 10.0f, 10.0f), Vexlor::VLVector3(0.0f, 0.0f, 0.0f), 3);
    // The boat's own matrix is put back after drawing, so this frame's changes to it do not carry
    // over into the next one.
    const D3DXMATRIX model = *m_pPreview->GetMatrixCtrl()->GetMatrix();
    m_pPreview->SetUIYaw(m_nYaw + kPreviewYawOffset);
    m_pPreview->SetUIRoll(m_nRoll);
    m_pPreview->SetUIScale(kPreviewScale);
    m_pPreview->RenderForUI(x, y);
    m_pPreview->GetMatrixCtrl()->SetMatrix(model);
    render.SetTransformView(worldView);
}

void ShipBuildForm::_OnClick(CGuiData* sender, int, int, uint32_t)
{
    ShipBuildForm* self = s_pInstance;
    if (!self)
        return;
    // Gives -1 for an unknown sender, which matches none of the branches below.
    const int index = self->_IndexOf(sender);
    if (IsArrow(index)) {
        self->_StepPart(index);
    } else if (IsTurning(index)) {
        self->_Turn(index);
    } else if (index == kBtnYes) {
        // CheckName has to run first, as it also fills m_szName. A rejected name leaves the form
        // open for another try.
        if (self->CheckName()) {
            const uint8_t* parts = self->m_byParts;
            CS_ShipBuild(self->m_szName, parts[0], parts[1], parts[2], parts[3]);
            self->_HideAnswered();
        }
    } else if (index == kBtnNo) {
        // The refusal is sent here, and hiding as answered keeps _OnHide from sending it a second
        // time.
        CS_ShipBuildCancel();
        self->_HideAnswered();
    } else if (index == kBtnClose) {
        // Closes without an answer, so in the build view _OnHide sends the cancel request.
        self->Show(false);
    } else if (index == kBtnROpen || index == kBtnRClose) {
        const bool open = index == kBtnROpen;
        self->_ShowControl(kCargoPanel, open);
        self->_ShowControl(kBtnROpen, !open);
        self->_ShowControl(kBtnRClose, open);
    }
}

void ShipBuildForm::_OnCheck(CGuiData*)
{
    // The new check selects the other attribute table, so the values are written again at once.
    if (s_pInstance)
        s_pInstance->_RefreshBoatValues();
}

void ShipBuildForm::_OnNameEnter(CGuiData*)
{
    if (s_pInstance)
        (void)s_pInstance->CheckName();
}

void ShipBuildForm::_HideAnswered()
{
    // Set just around the closing, so that _OnHide, called during Close, sees that the server
    // already has its answer. It is cleared afterwards so that the next closing counts as
    // unanswered again.
    m_bAnswered = true;
    Show(false);
    m_bAnswered = false;
}

// Every way the form closes (Esc included) puts the loading option back.
void ShipBuildForm::_OnHide(CForm*)
{
    ShipBuildForm* self = s_pInstance;
    if (!self)
        return;
    LoadOptions()->SetOption(kLoadOption, self->m_nSavedLoadOption);
    // Closing the build view without Yes or No counts as a refusal. The other views have nothing
    // pending and send nothing.
    if (self->m_nType == kBuildView && !self->m_bAnswered)
        CS_ShipBuildCancel();
}

void ShipBuildForm::_OnRender(C3DCompent*, int x, int y)
{
    if (s_pInstance)
        s_pInstance->_RenderPreview(x, y);
}
