#pragma once
// The NPC ship list "frmNPCShip": the ships an NPC offers, one item row
// each; a click on a row sends the choice by the list's mode and closes the
// list. Main thread only.
#include <cstdint>

class CGameScene;

namespace GUI {
class CForm;
class CFormMgr;
class CGuiData;
class CMemo;
class CTextButton;
} // namespace GUI

class NpcShipForm {
public:
    static constexpr int kCaptionText = 393;

    // Registers itself as the list the GUI callbacks reach.
    NpcShipForm();
    ~NpcShipForm();
    NpcShipForm(const NpcShipForm&) = delete;
    NpcShipForm& operator=(const NpcShipForm&) = delete;

    static NpcShipForm* GetInstance() { return s_pInstance; }

    // Binds the form of template 1 and its controls; false when the form or
    // its memo is missing.
    bool Init(CGameScene* scene);
    // Set by the list message before ShowList.
    void SetNpcID(uint32_t npcId) { m_dwNpcID = npcId; }
    void SetKind(uint8_t kind) { m_byKind = kind; }
    // The names as item rows under the caption; the memo holds at most its
    // item rows, a longer list is cut with a log line.
    void ShowList(int count, const char* const* names, int mode);
    // Sends the choice of the row by the mode and dismisses the form.
    void Choose(int row);
    void Close();

    GUI::CForm* GetForm() const { return m_pForm; }
    GUI::CMemo* GetMemo() const { return m_pMemo; }
    int GetMode() const { return m_nMode; }

private:
    static void _OnRow(GUI::CMemo* sender);
    static void _OnDismiss(GUI::CGuiData* sender, int x, int y, uint32_t key);

    static inline NpcShipForm* s_pInstance = nullptr;

    CGameScene* m_pScene = nullptr;
    GUI::CFormMgr* m_pFormMgr = nullptr;
    GUI::CForm* m_pForm = nullptr;
    GUI::CMemo* m_pMemo = nullptr;
    GUI::CTextButton* m_pBtnClose = nullptr;
    GUI::CTextButton* m_pBtnNo = nullptr;
    int m_nMode = 0;
    uint32_t m_dwNpcID = 0;
    uint8_t m_byKind = 0;
};
