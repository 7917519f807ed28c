/*
 * Lets the player browse hair styles on a preview character and sends the chosen one with the bag
 * cells that pay for it. ShowHaircut loads the styles for the character's type and creates the
 * preview; the arrow buttons then change the style or color through _SelectHair, which ends in
 * _ShowRecord. That step sets the labels, the hair id, the payment cells and the model together,
 * so what _evtAnswer sends matches the record on show. Items chosen as payment are greyed in the
 * bag, and the marks are lifted before the next record and on closing.
 */
#include "ui/CHaircutMgr.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/TextHelpers.h"
#include "base/StringSet.h"
#include "engine/VLInterfaceMgr.h"
#include "engine/VLRender.h"
#include "gui/controls/C3DCompent.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/COneCommand.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "net/GameRequests.h"
#include "platform/Tick.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CHairRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "ui/CBoatMgr.h"
#include "ui/CEquipMgr.h"
#include "world/CActor.h"
#include "world/CCharacter.h"

#include <memory>
#include <string>

namespace GUI {

namespace {

constexpr int kWorldTemplete = 1;
constexpr const char* kChannel = "haircut";
constexpr int kTextNoForm = 615;
constexpr int kTextNoControl = 616;
constexpr int kTextNoButton = 45;
constexpr int kTextNoHuman = 617;
constexpr int kTextNoStyle = 618;
constexpr int kTextNoPreview = 619;
constexpr int kTextNoStyleRecord = 620;
constexpr int kTextNoColor = 621;
constexpr int kAnswerOK = 2;
constexpr int kFirstChaType = 1;
constexpr int kHairPart = 0;
// The body-load and second loading option of the resource manager, off
// while the hair part loads so it is there at once.
constexpr int kResOptions[] = {1, 2};

constexpr int kPose = 1;
constexpr uint32_t kPosePlay = 5;
constexpr int kPoseFrameRate = 30;
const Vexlor::VLVector3 kEye(11.0f, 36.0f, 10.0f);
const Vexlor::VLVector3 kTarget(8.7f, 12.0f, 8.0f);
constexpr int kView = 3;
constexpr int kPreviewRise = 100;

void PlayPreviewPose(CCharacter* cha) { cha->PlayPose(kPose, kPosePlay, -1, kPoseFrameRate, false); }

} // namespace

// Starts with one record and takes its name, so first must not be null and a new style has at
// least one color.
CHairStyle::CHairStyle(CHairRecord* first) : m_strName(first->szDataName), m_Records{first} {}

// False means the type is out of range, which includes the 0 passed for a character without a
// record. Without a hair table the result is true with an empty list, so callers must test the
// count as well. Types start at 1 and the flags at 0: type 1 reads flag 0.
bool CHairStyleList::Load(int chaType)
{
    Clear();
    if (chaType < kFirstChaType || chaType >= kFirstChaType + CHairRecord::kChaTypes)
        return false;
    CHairRecordSet* set = CHairRecordSet::I();
    if (!set)
        return true;
    // The last id is included, and ids without a record give null and are skipped.
    for (int id = 0; id <= set->GetLastID(); ++id)
        if (CHairRecord* record = GetHairRecordInfo(id); record && record->bChaTypeFlags[chaType - kFirstChaType])
            Add(record);
    return true;
}

// Records with the same name are the colors of one style. If ids 4, 5 and 9 are named A, B and A,
// the list holds A with 4 and 9, then B with 5; styles keep the order in which their names first
// appear.
void CHairStyleList::Add(CHairRecord* record)
{
    for (const auto& style : m_Styles)
        if (style->GetName() == record->szDataName) {
            style->Add(record);
            return;
        }
    m_Styles.push_back(std::make_unique<CHairStyle>(record));
}

// Finds the controls and hooks their events, stopping at the first required one that is missing.
// The preview control alone is optional: without it the window works but draws no character.
bool CHaircutMgr::Init()
{
    m_pForm = CFormMgr::I().FindInTemplete("frmHead", kWorldTemplete);
    if (!m_pForm) {
        LG("gui", "%s", Text(kTextNoForm));
        return false;
    }
    m_pForm->evtEntrustMouseEvent = _evtAnswer;
    m_pForm->evtBeforeClose = _evtCancel;
    const char* form = m_pForm->GetName().c_str();
    for (int slot = 0; slot < kPaySlots; ++slot) {
        // The control names count from 1: slot 0 is cmdHead1.
        const std::string name = "cmdHead" + std::to_string(slot + 1);
        m_PaySlots[static_cast<size_t>(slot)] = dynamic_cast<COneCommand*>(m_pForm->Find(name.c_str()));
        if (!m_PaySlots[static_cast<size_t>(slot)])
            return Error(Text(kTextNoControl), form, name.c_str());
    }
    // Pairs the address of a member with its control name, so one loop can fill and check all the
    // labels.
    struct LabelName {
        CLabel** label;
        const char* name;
    };
    for (const LabelName& entry : {LabelName{&m_pLabColor, "labHairColor"}, LabelName{&m_pLabHair, "labHair"},
                                   LabelName{&m_pLabMoney, "labHairMoney"}}) {
        *entry.label = dynamic_cast<CLabel*>(m_pForm->Find(entry.name));
        if (!*entry.label)
            return Error(Text(kTextNoControl), form, entry.name);
    }
    for (const char* name : {"btnLeftColor", "btnRightColor", "btnLeftHair", "btnRightHair"}) {
        auto* button = dynamic_cast<CTextButton*>(m_pForm->Find(name));
        if (!button)
            return Error(Text(kTextNoControl), form, name);
        button->evtMouseClick = _evtStep;
    }
    if (auto* preview = dynamic_cast<C3DCompent*>(m_pForm->Find("ui3dCreateCha")))
        preview->SetRenderEvent(_evtRender);
    for (const char* name : {"btnLeft3d", "btnRight3d"}) {
        auto* button = dynamic_cast<CTextButton*>(m_pForm->Find(name));
        if (!button)
            return Error(Text(kTextNoButton), form, name);
        // A single click and a held button both turn the preview, and both end in _evtTurn.
        button->evtMouseClick = _evtTurnClick;
        button->evtMouseDownContinue = _evtTurn;
    }
    return true;
}

void CHaircutMgr::End()
{
    m_pForm = nullptr;
    m_PaySlots.fill(nullptr);
    m_pLabColor = m_pLabHair = m_pLabMoney = nullptr;
    // Only forgotten here; _evtCancel is the place that takes the preview out of the scene.
    m_pPreview = nullptr;
    m_Styles.Clear();
}

void CHaircutMgr::CloseForm()
{
    if (m_pForm && m_pForm->GetIsShow())
        m_pForm->SetIsShow(false);
}

void CHaircutMgr::ShowHaircut()
{
    CCharacter* human = g_stBoatMgr.GetHuman();
    if (!human) {
        LG(kChannel, "%s", Text(kTextNoHuman));
        return;
    }
    const CChaRecord* record = human->GetDefaultChaInfo();
    // Checked before the window opens, so a character with no styles gets the message and no empty
    // window.
    if (!m_Styles.Load(record ? record->chType : 0) || m_Styles.GetCount() == 0) {
        CGameApp::MsgBox("%s", Text(kTextNoStyle));
        return;
    }
    m_nYaw = 0;
    if (m_pForm)
        m_pForm->Show();
    CGameScene* scene = CGameApp::GetCurScene();
    CCharacter* preview = scene ? scene->AddCharacter(human->GetTypeID()) : nullptr;
    if (!preview) {
        LG(kChannel, "%s", Text(kTextNoPreview));
        return;
    }
    // The preview lives in the window alone: the scene's world and overlay
    // passes skip it, so it stands nowhere in the world and carries no name
    // label; the window's control moves and draws it.
    preview->SetSelfDraw(true);
    if (preview->GetActor())
        preview->GetActor()->DisableIdle();
    // The player's whole look is copied first; _SelectHair then replaces the hair part alone.
    preview->UpdateLook(human->GetLook());
    // Must be set before _SelectHair, because _ShowRecord loads the hair model only when a preview
    // exists.
    m_pPreview = preview;
    _SelectHair(0, 0);
    PlayPreviewPose(m_pPreview);
}

void CHaircutMgr::_SelectHair(int style, int color)
{
    // Stored before the checks, so the indexes can be out of range after a failed selection;
    // _ChangeColor has to test the style index again for that reason.
    m_nStyleIndex = style;
    m_nColorIndex = color;
    if (style < 0 || style >= m_Styles.GetCount()) {
        LG(kChannel, "%s", FormatMessageText(Text(kTextNoStyleRecord), style).c_str());
        return;
    }
    CHairStyle* hair = m_Styles.GetStyle(style);
    if (hair->GetCount() == 0) {
        LG(kChannel, "%s", FormatMessageText(Text(kTextNoColor), style).c_str());
        return;
    }
    if (color < 0 || color >= hair->GetCount())
        return;
    _ShowRecord(*hair->GetRecord(color));
}

void CHaircutMgr::_ShowRecord(const CHairRecord& record)
{
    if (m_pLabColor) {
        m_pLabColor->SetCaption(record.szColumn2);
        m_pLabHair->SetCaption(record.szDataName);
        m_pLabMoney->SetCaption(GroupedAmount(record.nColumn7).c_str());
    }
    m_nHairID = static_cast<int16_t>(record.nID);
    // Lifts the marks of the previous record first. Otherwise the items greyed for it would count
    // as taken and a style sharing the same payment could not find them.
    _SetBagValid();
    // The slots are filled in order and each greys the cell it takes, so two slots asking for the
    // same item never share one cell.
    for (int slot = 0; slot < kPaySlots; ++slot)
        _FillPayment(slot, record.nPairs[slot][0], record.nPairs[slot][1]);
    if (!m_pPreview)
        return;
    Vexlor::VLOptionSet* res = Vexlor::g_Render.GetInterfaceMgr()->GetResourceMgr();
    // The current values are saved rather than assumed, so the options come back as they were,
    // whatever they were.
    int kept[std::size(kResOptions)];
    for (size_t i = 0; i < std::size(kResOptions); ++i) {
        kept[i] = res->GetOption(kResOptions[i]);
        res->SetOption(kResOptions[i], 0);
    }
    m_pPreview->LoadPart(kHairPart, record.nModelPart);
    for (size_t i = 0; i < std::size(kResOptions); ++i)
        res->SetOption(kResOptions[i], kept[i]);
    // Started again once the new hair is loaded, so each selection shows the pose from the same
    // call.
    PlayPreviewPose(m_pPreview);
}

// A pair whose item has no record empties its slot and pays with no cell,
// so a style never shows or sends what an earlier style left there.
void CHaircutMgr::_FillPayment(int slot, int itemId, int count)
{
    COneCommand* control = m_PaySlots[static_cast<size_t>(slot)];
    // A reference into m_PayCells: what is written here is what _evtAnswer sends.
    int& cell = m_PayCells[static_cast<size_t>(slot)];
    cell = kNoCell;
    CItemRecord* item = GetItemRecordInfo(itemId);
    if (!item) {
        if (control)
            control->DelCommand();
        return;
    }
    // Owned here until release() hands it to the control; without a control it is freed at the end
    // of the method.
    auto payment = std::make_unique<CItemCommand>(item);
    payment->GetData().sNum = static_cast<int16_t>(count);
    CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    for (int i = 0; bag && i < bag->GetMaxNum(); ++i) {
        auto* held = dynamic_cast<CItemCommand*>(bag->GetItem(i));
        // One cell must cover the whole count: for a count of 5, stacks of 3 and 4 do not add up
        // and the slot finds no cell. Greyed items are passed over, as another slot has taken
        // them.
        if (held && held->GetIsValid() && held->GetItemInfo() && held->GetItemInfo()->lID == itemId &&
            held->GetData().sNum >= count) {
            cell = i;
            held->SetIsValid(false);
            break;
        }
    }
    // The item is still shown, but greyed, so the player sees what is missing.
    if (cell == kNoCell)
        payment->SetIsValid(false);
    if (control)
        control->AddCommand(payment.release());
}

// Marks every item in the bag valid, whatever had greyed it, not just the cells in m_PayCells.
void CHaircutMgr::_SetBagValid()
{
    CGoodsGrid* bag = g_stEquipMgr.GetGoodsGrid();
    for (int i = 0; bag && i < bag->GetMaxNum(); ++i)
        if (CCommandObj* item = bag->GetItem(i))
            item->SetIsValid(true);
}

void CHaircutMgr::_ChangeColor(int step)
{
    if (m_nStyleIndex < 0 || m_nStyleIndex >= m_Styles.GetCount())
        return;
    const int count = m_Styles.GetStyle(m_nStyleIndex)->GetCount();
    // Adding count keeps the left operand from going negative, since % keeps the sign in C++. With
    // 4 colors, a step of -1 from color 0 gives 3, and a step of 1 from color 3 gives 0.
    if (count > 0)
        _SelectHair(m_nStyleIndex, (m_nColorIndex + step + count) % count);
}

void CHaircutMgr::_ChangeStyle(int step)
{
    const int count = m_Styles.GetCount();
    // Wraps like the colors do, but starts at color 0, because the new style may have fewer colors
    // than the old one.
    if (count > 0)
        _SelectHair((m_nStyleIndex + step + count) % count, 0);
}

// Keeps the yaw from -180 to 179: a turn that would reach 190 becomes (190 + 180 + 360) % 360 -
// 180 = -170. The added 360 keeps the operand positive when the turn goes below -180.
void CHaircutMgr::_Rotate(int step) { m_nYaw = ((m_nYaw + 180 - kRotateStep * step + 360) % 360) - 180; }

void CHaircutMgr::_RenderPreview(int x, int y)
{
    if (!m_pPreview)
        return;
    // The animation is advanced here, from the control's draw event, as the window moves this
    // character itself.
    m_pPreview->FrameMove(platform::GetTickCount());
    Vexlor::VLRender& render = Vexlor::g_Render;
    // The world's view as the scene's camera left it: the preview's own
    // camera and the model's return to view 1 replace it, and the overlay
    // pass after the GUI places the head displays through it.
    const D3DXMATRIX worldView = render.GetWorldViewMatrix();
    render.LookAt(kEye, kTarget, kView);
    // Copied by value, because the drawing below changes the character's matrix and the old one is
    // put back afterwards.
    const D3DXMATRIX kept = *m_pPreview->GetMatrixCtrl()->GetMatrix();
    m_pPreview->SetUIYaw(m_nYaw + 180);
    // Scales with the screen width: 9 at a width of 800, 18 at 1600.
    m_pPreview->SetUIScale(float(CGuiRender::I().GetScreenWidth()) * 9.0f / 800.0f);
    m_pPreview->RenderForUI(x, y + kPreviewRise);
    m_pPreview->GetMatrixCtrl()->SetMatrix(kept);
    render.SetTransformView(worldView);
}

// The form reports all its mouse events here; only a text button that gives the OK answer sends.
// Hair id and cells come from the last _ShowRecord, and nothing is closed or changed locally.
void CHaircutMgr::_evtAnswer(CCompent* pSender, int nMsgType, int, int, uint32_t)
{
    if (!dynamic_cast<CTextButton*>(pSender) || nMsgType != kAnswerOK)
        return;
    const CHaircutMgr& mgr = g_stHaircutMgr;
    CS_UpdateHair(mgr.m_nHairID, static_cast<int16_t>(mgr.m_PayCells[0]), static_cast<int16_t>(mgr.m_PayCells[1]),
                  static_cast<int16_t>(mgr.m_PayCells[2]), static_cast<int16_t>(mgr.m_PayCells[3]));
}

// The preview leaves the scene and is forgotten at once: its node may be
// handed to another character.
void CHaircutMgr::_evtCancel(CForm*, bool&)
{
    CHaircutMgr& mgr = g_stHaircutMgr;
    // The preview doubles as the mark of an open session: a close without one, or a second close,
    // sends nothing.
    if (!mgr.m_pPreview)
        return;
    mgr.m_pPreview->SetValid(false);
    mgr.m_pPreview = nullptr;
    // Frees the items greyed as payment; without this they would stay unusable in the bag after
    // the window is gone.
    _SetBagValid();
    CS_UpdateHair(0, 0, 0, 0, 0);
}

// Shared by the four arrow buttons, told apart by name; other names do nothing.
void CHaircutMgr::_evtStep(CGuiData* pSender, int, int, uint32_t)
{
    const std::string& name = pSender->GetName();
    CHaircutMgr& mgr = g_stHaircutMgr;
    if (name == "btnLeftColor")
        mgr._ChangeColor(-1);
    else if (name == "btnRightColor")
        mgr._ChangeColor(1);
    else if (name == "btnLeftHair")
        mgr._ChangeStyle(-1);
    else if (name == "btnRightHair")
        mgr._ChangeStyle(1);
}

// _Rotate subtracts the step, so the left button's -1 raises the yaw and the right button's 1
// lowers it.
void CHaircutMgr::_evtTurn(CGuiData* pSender) { g_stHaircutMgr._Rotate(pSender->GetName() == "btnLeft3d" ? -1 : 1); }

void CHaircutMgr::_evtTurnClick(CGuiData* pSender, int, int, uint32_t) { _evtTurn(pSender); }

void CHaircutMgr::_evtRender(C3DCompent*, int x, int y) { g_stHaircutMgr._RenderPreview(x, y); }

} // namespace GUI
