/*
 * Turns clicks, ticks and typed numbers on the map editor form into settings of the shared
 * g_TerrainEditor. Init finds the controls by name, hangs the static handlers on them and copies
 * the terrain editor's state into the boxes, so the terrain editor must be initialised first. The
 * static handlers forward to the one panel, g_stEditor, where _OnCheck, _OnEnter and _OnTreeSelect
 * tell the controls apart by pointer or by caption. Modes, brush values and selections live in
 * g_TerrainEditor; the panel itself keeps only control pointers and the template to return to.
 */
#include "devtools/CEditor.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/Utils.h"
#include "devtools/CTerrainEditor.h"
#include "gui/controls/CCheckBox.h"
#include "gui/controls/CCheckGroup.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CGraph.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CItem.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CScroll.h"
#include "gui/controls/CTextButton.h"
#include "gui/controls/CTreeGridNode.h"
#include "gui/controls/CTreeNodeObj.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CCursor.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/TexturesAndColors.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/OtherStates.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

namespace GUI {
namespace {

// Ids into the string table. The tree group ids are also compared with the captions in the form,
// so a group works only while its caption and its text here agree.
enum {
    kTextNoControl = 45,
    kTextNoForm = 527,
    kTextCharacters = 528,
    kTextEffects = 529,
    kTextRegions = 530,
    kTextIslands = 531,
    kTextMaps = 532,
    kTextPoses = 533,
    kTextCursors = 534,
    kTextStates = 535,
    kTextStateEffect = 536,
    kTextStateDie = 537,
    kTextParts = 538,
    kTextTextures = 539,
    kTextSceneObjects = 540,
    kTextChaMoved = 541,
    kTextNoComma = 542,
    kTextShotNeedsFour = 543,
    kTextShotStarted = 544,
    kTextNoBrushValue = 545,
    kTextBrushValueSet = 546,
};

constexpr int kPanelTemplete = 3;
constexpr int kWorldTemplete = 1;
constexpr int kTreePageSize = 5;
constexpr int kMapLoadingFrames = 40;
constexpr int kAppearCodes = 3;

bool EditorMode() { return g_Config.m_bEditor != 0; }

// Null before the application object exists, and whatever GetCurScene gives after that, so callers
// test the result.
CGameScene* CurScene() { return g_pGameApp ? g_pGameApp->GetCurScene() : nullptr; }

// Ignores letter case, so a caption may differ from the string table in capitals but not in
// spelling or spaces.
bool SameCaption(const char* caption, int textId) { return strcasecmp(caption, Text(textId)) == 0; }

void ShowControl(CGuiData* control, bool show)
{
    if (control)
        control->SetIsShow(show);
}

// The main character's own effect: its record's appear codes and effect at
// its feet.
void RunStateEffect(CCharacter& cha, CGameScene& scene)
{
    const CChaRecord* record = cha.GetDefaultChaInfo();
    if (!record)
        return;
    // The codes run even when no effect object is free; the effect below is an extra that may be
    // skipped, and the tip appears either way.
    cha.RunEffectCode(record->chAppearCode, kAppearCodes);
    CEffectObj* effect = scene.GetFreeEffect();
    // Emission and SetValid come only after CreateEffect succeeds, so an effect that could not be
    // created is not started.
    if (effect && effect->CreateEffect(record->sAppearEffect)) {
        effect->Emission(-1, &cha.GetPos(), nullptr);
        effect->SetValid(true);
    }
    g_pGameApp->AddTipText("%s", Text(kTextStateEffect));
}

void RunStateDie(CCharacter& cha)
{
    CActor* actor = cha.GetActor();
    if (!actor)
        return;
    auto dying = std::make_unique<CReadyDieState>(actor);
    // The flag must be set before the state is handed over: after the move below, dying is empty
    // and may not be used.
    dying->SetDeadFlag(1);
    actor->InsertState(std::move(dying));
    g_pGameApp->AddTipText("%s", Text(kTextStateDie));
}

} // namespace

// Stores null in out when the name is unknown or the control has another type, so a wrong type
// counts as missing. A missing optional control still gives true; a missing required one is logged
// by _Error, whose false becomes the result.
template <typename Control>
bool CEditor::_Find(Control*& out, const char* name, bool required)
{
    out = dynamic_cast<Control*>(m_pForm->Find(name));
    return out || !required || _Error(name);
}

// Returning false lets _Find log and fail in one expression. It reads m_pForm, so it may run only
// once Init has found the form.
bool CEditor::_Error(const char* controlName)
{
    LG("error", "%s\n", FormatMessageText(Text(kTextNoControl), m_pForm->GetName().c_str(), controlName).c_str());
    return false;
}

// Init calls this first, so a second Init cannot keep pointers from an earlier form. A new control
// member belongs in this list too, or it would still point at a deleted control after End.
void CEditor::_Forget()
{
    m_pForm = nullptr;
    m_pTree = nullptr;
    m_pBtnColor = nullptr;
    for (CCheckBox*& size : m_pChkSize)
        size = nullptr;
    m_pImgEditor = nullptr;
    m_pChgGroup = nullptr;
    m_pChkWireFrame = nullptr;
    m_pChkEnabledAlpha = nullptr;
    m_pChkSmooth = nullptr;
    m_pChkShowLightBrush = nullptr;
    m_pChkHideTree = nullptr;
    m_pImgTreeFrame = nullptr;
    m_pChkModifyHeight = nullptr;
    m_pChkColor = nullptr;
    m_pChkHideOptionEx = nullptr;
    m_pImgEditorEx = nullptr;
    m_pEdtSetMainChaPos = nullptr;
    m_pEdtSetBrushHeight = nullptr;
    m_pLblSetMainChaPos = nullptr;
    m_pLblSetBrushHeight = nullptr;
    m_pChkShowCompass = nullptr;
    m_pEdtSetIslandIndex = nullptr;
    m_pLblSetIslandIndex = nullptr;
    m_pChkEraseAttrib = nullptr;
    m_pLblEraseAttrib = nullptr;
    m_pLblShotMiniMap = nullptr;
    m_pEdtShotMiniMap = nullptr;
    m_nRestoreTemplete = kNeverShown;
}

bool CEditor::Init()
{
    // Comes before the mode test, so outside editor mode the pointers are null and ToggleShow and
    // IsShown find no form.
    _Forget();
    if (!EditorMode())
        return true;
    m_pForm = CFormMgr::I().Find("frmEditor");
    if (!m_pForm) {
        LG("gui", "%s\n", Text(kTextNoForm));
        return false;
    }
    // Set before the controls are looked up, so the form switches the terrain editor on and off
    // even if the search below stops early.
    m_pForm->evtShow = _OnFormShow;
    m_pForm->evtHide = _OnFormHide;
    if (!_FindControls())
        return false;
    // _WireChecks has just unchecked this box, so running its handler by hand hides the extra
    // options and makes the form agree with the box.
    _OnCheck(m_pChkHideOptionEx);
    return true;
}

// Stops at the first missing required control. Those after it stay null, and _WireChecks and
// _WireEdits do not run, since they use the required pointers without testing them.
bool CEditor::_FindControls()
{
    CTerrainEditor& editor = g_TerrainEditor;
    if (!_Find(m_pTree, "trvEditor"))
        return false;
    m_pTree->evtMouseDown = _OnTreeItemClick;
    m_pTree->evtLostItem = _OnTreeLost;
    m_pTree->GetScroll()->SetPageSize(kTreePageSize);
    if (!_Find(m_pImgEditor, "imgEditor") || !_Find(m_pBtnColor, "btnColor"))
        return false;
    m_pBtnColor->evtMouseClick = _OnColorClick;
    // Must follow the lookup of the colour button, because ShowBrushColor does nothing while that
    // pointer is null.
    ShowBrushColor(editor.GetColor());
    if (!_Find(m_pChkSize[0], "chkSize01") || !_Find(m_pChkSize[1], "chkSize02") ||
        !_Find(m_pChkSize[2], "chkSize03") || !_Find(m_pChgGroup, "chgGroup"))
        return false;
    m_pChgGroup->evtSelectChange = _OnSizeChange;
    // The two mini map shot controls are optional, marked by the false argument. Code that uses
    // them has to allow for null, while the others are set once this test has passed.
    if (!_Find(m_pChkWireFrame, "chkWireFrame") || !_Find(m_pChkEnabledAlpha, "chkEnabledAlpha") ||
        !_Find(m_pChkSmooth, "chkSmooth") || !_Find(m_pChkHideTree, "chkHideTree") ||
        !_Find(m_pImgTreeFrame, "imgTreeFrame") || !_Find(m_pEdtSetMainChaPos, "edtSetMainChaPos") ||
        !_Find(m_pEdtShotMiniMap, "edtShotMiniMap", false) || !_Find(m_pLblShotMiniMap, "lblShotMiniMap", false) ||
        !_Find(m_pEdtSetBrushHeight, "edtSetBrushHeight") || !_Find(m_pChkModifyHeight, "chkModifyHeight") ||
        !_Find(m_pChkColor, "chkColor") || !_Find(m_pChkShowLightBrush, "chkShowLightBrush") ||
        !_Find(m_pChkHideOptionEx, "ckhHideOptionEx") || !_Find(m_pImgEditorEx, "imgEditorEx") ||
        !_Find(m_pLblSetMainChaPos, "lblSetMainChaPos") || !_Find(m_pLblSetBrushHeight, "lblSetBrushHeight") ||
        !_Find(m_pChkShowCompass, "ckhShowCompass") || !_Find(m_pEdtSetIslandIndex, "edtSetIslandIndex") ||
        !_Find(m_pLblSetIslandIndex, "lblSetIslandIndex") || !_Find(m_pChkEraseAttrib, "chkEraseAttrib") ||
        !_Find(m_pLblEraseAttrib, "lblEraseAttrib"))
        return false;
    _WireChecks();
    _WireEdits();
    return true;
}

void CEditor::_WireChecks()
{
    const CTerrainEditor& editor = g_TerrainEditor;
    // One handler serves all these boxes and _OnCheck sorts them by pointer, so a new box needs an
    // entry here and a branch there.
    for (CCheckBox* box : {m_pChkWireFrame, m_pChkEnabledAlpha, m_pChkSmooth, m_pChkShowLightBrush, m_pChkHideTree,
                           m_pChkModifyHeight, m_pChkColor, m_pChkHideOptionEx, m_pChkShowCompass, m_pChkEraseAttrib})
        box->evtCheckChange = _OnCheckChange;
    m_pChkEnabledAlpha->SetIsChecked(editor.m_bEnabledAlpha == 1);
    m_pChkSmooth->SetIsChecked(editor.m_bSmooth);
    m_pChkHideTree->SetIsChecked(true);
    m_pChkModifyHeight->SetIsChecked(editor.m_bModifyHeight == 1);
    m_pChkColor->SetIsChecked(editor.m_bColorMode);
    m_pChkShowLightBrush->SetIsChecked(editor.m_bSoftColor);
    m_pChkHideOptionEx->SetIsChecked(false);
    m_pChkShowCompass->SetIsChecked(false);
    m_pChkEraseAttrib->SetIsChecked(false);
    // These belong to the region and island groups of the tree and stay hidden until _OnTreeSelect
    // shows them for a selected cell. The list type is spelled out because the pointers have
    // different classes and no common type could be deduced.
    for (CGuiData* hidden : std::initializer_list<CGuiData*>{m_pEdtSetIslandIndex, m_pLblSetIslandIndex,
                                                             m_pChkEraseAttrib, m_pLblEraseAttrib})
        hidden->SetIsShow(false);
}

void CEditor::_WireEdits()
{
    // The null test is for the optional mini map edit.
    for (CEdit* edit : {m_pEdtSetMainChaPos, m_pEdtShotMiniMap, m_pEdtSetBrushHeight, m_pEdtSetIslandIndex})
        if (edit)
            edit->evtKeyChar = _OnEditChar;
    // Shows the value the brush already has, for example 60 after the terrain editor's Init, so
    // that the edit and the brush agree before anything is typed.
    m_pEdtSetBrushHeight->SetCaption(std::to_string(g_TerrainEditor.m_nBrushValue).c_str());
}

bool CEditor::IsShown() const { return m_pForm && m_pForm->GetIsShow(); }

void CEditor::ToggleShow()
{
    if (m_pForm)
        Show(!m_pForm->GetIsShow());
}

// Showing notes template 1 as the one to return to, then switches to template 3 and opens the
// form. Hiding closes the form, turns the three brush modes off and drops the tree selection
// before it switches back. The GUI is enabled or disabled last, even when there is no form.
void CEditor::Show(bool show)
{
    CFormMgr& forms = CFormMgr::I();
    if (show) {
        m_nRestoreTemplete = kWorldTemplete;
        forms.SwitchTemplete(kPanelTemplete);
        if (m_pForm)
            m_pForm->Show();
    } else if (m_pForm) {
        m_pForm->Close();
        _UncheckModes(nullptr);
        _ClearTreeSelect();
        // Before the first show the remembered value is refused, and the
        // template stays.
        if (m_nRestoreTemplete != kPanelTemplete)
            forms.SwitchTemplete(m_nRestoreTemplete);
    }
    forms.SetEnabled(show);
}

// Also called by the terrain editor's colour picker, which knows nothing of the form, hence the
// test for a button that was not found.
void CEditor::ShowBrushColor(uint32_t argb)
{
    if (m_pBtnColor)
        m_pBtnColor->GetImage()->SetColor(argb);
}

// With null nothing is kept and all three modes end. The flag is cleared together with its box, so
// the two cannot disagree. A box may be null here, since Show can run after Init stopped at a
// missing control.
void CEditor::_UncheckModes(CCheckBox* kept)
{
    CTerrainEditor& editor = g_TerrainEditor;
    if (m_pChkSmooth && m_pChkSmooth != kept) {
        editor.m_bSmooth = false;
        m_pChkSmooth->SetIsChecked(false);
    }
    if (m_pChkColor && m_pChkColor != kept) {
        editor.m_bColorMode = false;
        m_pChkColor->SetIsChecked(false);
    }
    if (m_pChkModifyHeight && m_pChkModifyHeight != kept) {
        editor.m_bModifyHeight = 0;
        m_pChkModifyHeight->SetIsChecked(false);
    }
}

void CEditor::_ClearTreeSelect()
{
    if (m_pTree)
        m_pTree->SetSelectNode(nullptr);
}

void CEditor::_OnCheck(CCheckBox* box)
{
    CTerrainEditor& editor = g_TerrainEditor;
    const bool checked = box->GetIsChecked();
    if (box == m_pChkWireFrame) {
        editor.SetWireFrame(checked);
    } else if (box == m_pChkEnabledAlpha) {
        // The checked state goes in as 0 or 1, which _WireChecks relies on when it compares the
        // flag with 1.
        editor.m_bEnabledAlpha = checked;
    } else if (box == m_pChkModifyHeight || box == m_pChkSmooth || box == m_pChkColor) {
        if (box == m_pChkModifyHeight)
            editor.m_bModifyHeight = checked;
        else if (box == m_pChkSmooth)
            editor.m_bSmooth = checked;
        else
            editor.m_bColorMode = checked;
        // Height and colour drop the tree selection whether they are switched on or off; smooth
        // does so only when switched on, in the block below.
        if (box != m_pChkSmooth)
            _ClearTreeSelect();
        if (checked) {
            // Smooth, colour and height exclude each other: the box just checked is kept and the
            // other two go off with their flags.
            _UncheckModes(box);
            _ClearTreeSelect();
        }
    } else if (box == m_pChkShowLightBrush) {
        editor.m_bSoftColor = checked;
        if (checked)
            _ClearTreeSelect();
    } else if (box == m_pChkHideTree) {
        // A checked box shows the tree and its frame, and an unchecked one hides them, in spite of
        // the box's name.
        m_pTree->SetIsShow(checked);
        m_pImgTreeFrame->SetIsShow(checked);
    } else if (box == m_pChkHideOptionEx) {
        for (CGuiData* part : std::initializer_list<CGuiData*>{m_pImgEditorEx, m_pEdtSetMainChaPos,
                                                               m_pEdtSetBrushHeight, m_pLblSetMainChaPos,
                                                               m_pLblSetBrushHeight, m_pLblShotMiniMap})
            ShowControl(part, checked);
    } else if (box == m_pChkShowCompass) {
        if (CGameScene* scene = CurScene())
            scene->ShowMinimap(!scene->IsMinimapShow());
    } else if (box == m_pChkEraseAttrib) {
        editor.SetEraseAttrib(checked);
    }
}

void CEditor::_OnColorButton()
{
    // The dialog starts from the colour on the button. If it is cancelled, button and brush keep
    // their colour, but the tree selection is dropped all the same.
    uint32_t color = m_pBtnColor->GetImage()->GetImage(0)->dwColor;
    if (SelectColor(color)) {
        m_pBtnColor->GetImage()->SetColor(color);
        g_TerrainEditor.SetColor(color);
    }
    _ClearTreeSelect();
}

// Runs when Enter is typed in one of the four edits. Each branch checks its own text, and a text
// that is refused changes nothing.
void CEditor::_OnEnter(CEdit* edit)
{
    const char* text = edit->GetCaption();
    CTerrainEditor& editor = g_TerrainEditor;
    if (edit == m_pEdtSetMainChaPos) {
        const char* comma = std::strchr(text, ',');
        CGameScene* scene = CurScene();
        CCharacter* cha = CGameScene::GetMainCha();
        if (!comma) {
            g_pGameApp->AddTipText("%s", Text(kTextNoComma));
        } else if (scene && cha) {
            // Typed positions are in units of 100 world units: a 27 after the comma becomes 2700.
            // The second number is read from just past the comma.
            cha->SetPos(Str2Int(text) * 100, Str2Int(comma + 1) * 100);
            scene->SetMainCha(cha->GetID());
            g_pGameApp->AddTipText("%s", Text(kTextChaMoved));
        }
    } else if (edit == m_pEdtShotMiniMap) {
        std::vector<std::string> parts;
        // The area needs exactly four values, x, y, columns and rows. With any other count the
        // message appears and no shot is set up.
        if (SplitString(text, parts, 4, ',', '\t') != 4) {
            CGameApp::MsgBox("%s", Text(kTextShotNeedsFour));
            return;
        }
        const int x = Str2Int(parts[0]);
        const int y = Str2Int(parts[1]);
        const int columns = Str2Int(parts[2]);
        const int rows = Str2Int(parts[3]);
        g_pGameApp->SetMinimapShotArea(x, y, columns, rows);
        g_pGameApp->EnableSprintSmMap(1);
        CGameApp::MsgBox("%s", FormatMessageText(Text(kTextShotStarted), x, y, columns, rows).c_str());
    } else if (edit == m_pEdtSetBrushHeight) {
        // Tested before the conversion, so an empty edit leaves the old brush value in place.
        if (*text == '\0') {
            g_pGameApp->AddTipText("%s", Text(kTextNoBrushValue));
            return;
        }
        editor.m_nBrushValue = Str2Int(text);
        g_pGameApp->AddTipText("%s", Text(kTextBrushValueSet));
    } else if (edit == m_pEdtSetIslandIndex) {
        editor.SetIslandIndex(Str2Int(text));
    }
}

// Called with true when a cell inside a group was clicked, and with false when the selection was
// lost or the click hit no cell. The caption of the selected node chooses the branch and the
// cell's tag gives the number to use. Without a scene nothing happens, not even the change of
// modes.
void CEditor::_OnTreeSelect(CTreeView* tree, bool selected)
{
    CGameScene* scene = CurScene();
    if (!scene)
        return;
    // A selected cell and the brush modes exclude each other, so picking a cell ends smooth,
    // colour and height.
    if (selected)
        _UncheckModes(nullptr);
    auto* node = dynamic_cast<CTreeGridNode*>(tree->GetSelectNode());
    if (!node || !dynamic_cast<CItem*>(node->GetItem()))
        return;
    auto* cell = dynamic_cast<CGraph*>(tree->GetSelect()->GetSelectItem());
    if (!cell)
        return;
    // The tag is the only link between a picture in the tree and the thing it stands for, so the
    // form has to give each cell the right number.
    const int n = cell->nTag;
    CTerrainEditor& editor = g_TerrainEditor;
    const char* caption = node->GetItem()->GetString();
    CCharacter* cha = CGameScene::GetMainCha();
    if (SameCaption(caption, kTextCharacters)) {
        editor.SelectCha(selected, n);
    } else if (SameCaption(caption, kTextEffects)) {
        editor.SelectEffect(selected, n);
    } else if (SameCaption(caption, kTextRegions)) {
        if (selected)
            editor.SetRegion(n);
        else
            editor.ClearRegion();
        m_pLblEraseAttrib->SetIsShow(selected);
        // Unchecked on both ways through, so the box does not reappear checked when the next
        // region is picked.
        m_pChkEraseAttrib->SetIsChecked(false);
        m_pChkEraseAttrib->SetIsShow(selected);
    } else if (SameCaption(caption, kTextIslands)) {
        m_pLblSetIslandIndex->SetIsShow(selected);
        m_pEdtSetIslandIndex->SetIsShow(selected);
        if (selected) {
            // Picking the cell sets no island yet. The edit is emptied and given the focus, and
            // the number takes effect when Enter brings it to _OnEnter.
            m_pEdtSetIslandIndex->SetCaption("");
            CCompent::SetActive(m_pEdtSetIslandIndex);
        } else {
            editor.ClearIsland();
        }
    } else if (SameCaption(caption, kTextMaps)) {
        // Losing the selection arrives here with the same caption and must not load the map again.
        if (!selected)
            return;
        g_pGameApp->Loading(kMapLoadingFrames);
        scene->SwitchMap(n);
        Show(false);
        _ClearTreeSelect();
    } else if (SameCaption(caption, kTextPoses)) {
        editor.PlayPose(n);
    } else if (SameCaption(caption, kTextCursors)) {
        CCursor::I().SetCursorIndex(n);
    } else if (SameCaption(caption, kTextStates)) {
        if (cha && n == 0)
            RunStateEffect(*cha, *scene);
        else if (cha && n == 1)
            RunStateDie(*cha);
    } else if (SameCaption(caption, kTextParts)) {
        // Textures and scene objects sit one level deeper, in subgroups with captions of their
        // own, so here the parent's caption is compared. Its item must be a CItem before the text
        // is read.
        editor.ChangePart(n);
    } else if (auto* parent = dynamic_cast<CTreeNode*>(node->GetParent())) {
        const CItem* parentCaption = dynamic_cast<CItem*>(parent->GetItem());
        if (parentCaption && SameCaption(parent->GetItem()->GetString(), kTextTextures))
            editor.SetTexture(selected, n);
        else if (parentCaption && SameCaption(parent->GetItem()->GetString(), kTextSceneObjects))
            editor.SelectSceneObj(selected, n);
    }
}

void CEditor::_OnFormShow(CForm*) { g_TerrainEditor.SetEnable(1); }

void CEditor::_OnFormHide(CForm*) { g_TerrainEditor.SetEnable(0); }

void CEditor::_OnTreeItemClick(CGuiData* sender, int, int, uint32_t)
{
    auto* tree = static_cast<CTreeView*>(sender);
    auto* node = dynamic_cast<CTreeGridNode*>(tree->GetSelectNode());
    const CItemObj* item = tree->GetSelect()->GetSelectItem();
    // The node's own caption is an item too. A click on it, or on no item, counts as no cell
    // selected, so it ends a selection instead of starting one.
    const bool cellSelected = node && item && item != node->GetItem();
    g_stEditor._OnTreeSelect(tree, cellSelected);
}

void CEditor::_OnTreeLost(CGuiData* sender) { g_stEditor._OnTreeSelect(static_cast<CTreeView*>(sender), false); }

void CEditor::_OnSizeChange(CGuiData* sender)
{
    // The group counts from 0 and brush sizes from 1, so the first box gives size 1 and the third
    // size 3.
    g_TerrainEditor.m_nBrushSize = static_cast<CCheckGroup*>(sender)->GetActiveIndex() + 1;
}

void CEditor::_OnCheckChange(CGuiData* sender) { g_stEditor._OnCheck(static_cast<CCheckBox*>(sender)); }

void CEditor::_OnColorClick(CGuiData*, int, int, uint32_t) { g_stEditor._OnColorButton(); }

// Filters typing in the number edits: digits, minus, backspace and Enter pass, and a comma passes
// except in the brush value edit. The position and mini map edits refuse every key while there is
// no scene or main character.
bool CEditor::_OnEditChar(CGuiData* sender, char& ch)
{
    CEditor& panel = g_stEditor;
    auto* edit = static_cast<CEdit*>(sender);
    const bool needsMainCha = edit == panel.m_pEdtSetMainChaPos || edit == panel.m_pEdtShotMiniMap;
    if (needsMainCha && (!CurScene() || !CGameScene::GetMainCha()))
        return false;
    const bool commaAllowed = edit != panel.m_pEdtSetBrushHeight;
    const bool accepted = (ch >= '0' && ch <= '9') || ch == '\r' || ch == '\b' || ch == '-' || (commaAllowed && ch == ',');
    if (!accepted)
        return false;
    // Enter applies the text at once, and the key is still reported as accepted.
    if (ch == '\r')
        panel._OnEnter(edit);
    return true;
}

} // namespace GUI
