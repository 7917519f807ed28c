#pragma once
// The map editor panel of editor mode, the form frmEditor of the UI script
// "scripts/lua/forms/editor.tlu": brush size, modes, colour, wireframe, a
// tree of things to paint, place or try out, and edits for numbers. Showing
// it (Tab) switches the terrain editor on and the whole GUI on, hiding it
// switches both off. Outside editor mode the manager does nothing.
#include "ui/CUIInterface.h"

#include <cstdint>

namespace GUI {

class CCheckBox;
class CCheckGroup;
class CEdit;
class CFrameImage;
class CGuiData;
class CImage;
class CLabel;
class CTextButton;
class CTreeView;

class CEditor : public CUIInterface {
public:
    // True at once outside editor mode; false, logged, when frmEditor or a
    // required control is missing (the later controls stay unwired).
    bool Init() override;
    // The GUI deletes the controls at its release: the panel forgets them.
    void End() override { _Forget(); }

    // Shows (template 3) or hides (back to the template before) the panel;
    // either way the whole GUI is enabled while it shows.
    void Show(bool show);
    bool IsShown() const;
    // Tab in editor mode: the panel flips; nothing before Init found it.
    void ToggleShow();
    // The colour button's picture shows the brush colour.
    void ShowBrushColor(uint32_t argb);

    CForm* GetForm() const { return m_pForm; }

private:
    static constexpr int kNeverShown = -2;

    // Every control pointer null and the panel never shown, as before Init.
    void _Forget();
    template <typename Control>
    bool _Find(Control*& out, const char* name, bool required = true);
    bool _Error(const char* controlName);
    bool _FindControls();
    void _WireChecks();
    void _WireEdits();
    // The terrain editor's smooth, colour and height modes off and their
    // boxes unchecked, but for the kept box.
    void _UncheckModes(CCheckBox* kept);
    void _ClearTreeSelect();
    void _OnTreeSelect(CTreeView* tree, bool selected);
    void _OnCheck(CCheckBox* box);
    void _OnEnter(CEdit* edit);
    void _OnColorButton();

    static void _OnFormShow(CForm* form);
    static void _OnFormHide(CForm* form);
    static void _OnTreeItemClick(CGuiData* sender, int x, int y, uint32_t key);
    static void _OnTreeLost(CGuiData* sender);
    static void _OnSizeChange(CGuiData* sender);
    static void _OnCheckChange(CGuiData* sender);
    static void _OnColorClick(CGuiData* sender, int x, int y, uint32_t key);
    static bool _OnEditChar(CGuiData* sender, char& ch);

    CForm* m_pForm = nullptr;
    CTreeView* m_pTree = nullptr;
    CTextButton* m_pBtnColor = nullptr;
    CCheckBox* m_pChkSize[3] = {};
    CImage* m_pImgEditor = nullptr;
    CCheckGroup* m_pChgGroup = nullptr;
    CCheckBox* m_pChkWireFrame = nullptr;
    CCheckBox* m_pChkEnabledAlpha = nullptr;
    CCheckBox* m_pChkSmooth = nullptr;
    CCheckBox* m_pChkShowLightBrush = nullptr;
    CCheckBox* m_pChkHideTree = nullptr;
    CFrameImage* m_pImgTreeFrame = nullptr;
    CCheckBox* m_pChkModifyHeight = nullptr;
    CCheckBox* m_pChkColor = nullptr;
    CCheckBox* m_pChkHideOptionEx = nullptr;
    CImage* m_pImgEditorEx = nullptr;
    CEdit* m_pEdtSetMainChaPos = nullptr;
    CEdit* m_pEdtSetBrushHeight = nullptr;
    CLabel* m_pLblSetMainChaPos = nullptr;
    CLabel* m_pLblSetBrushHeight = nullptr;
    CCheckBox* m_pChkShowCompass = nullptr;
    CEdit* m_pEdtSetIslandIndex = nullptr;
    CLabel* m_pLblSetIslandIndex = nullptr;
    CCheckBox* m_pChkEraseAttrib = nullptr;
    CLabel* m_pLblEraseAttrib = nullptr;
    CLabel* m_pLblShotMiniMap = nullptr;
    CEdit* m_pEdtShotMiniMap = nullptr;

    // The template to go back to when the panel hides; -2, which the form
    // manager refuses, until the panel was first shown.
    int m_nRestoreTemplete = kNeverShown;
};

} // namespace GUI

extern GUI::CEditor g_stEditor;
