#pragma once
// The character selection scene (scene kind 2): the account's characters,
// at most three, stand on a 3D backdrop with their name labels. The player
// picks one with a click, turns it with the arrow keys, begins play with
// it, deletes it behind the second password, changes the second password,
// goes on to the creation scene or back to the login scene.
//
// The login reply and the end-of-play reply hand the list over
// (SetChaList); the server's answers to the requests come back through the
// login road's handlers, which call the operations below. Going to the
// creation scene keeps this scene (cleared, not deleted); coming back runs
// _Init again without making the backdrop a second time. Main thread only.
#include "scene/CGameScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace GUI {
class CCompent;
class CForm;
class CTextButton;
} // namespace GUI

namespace Vexlor {
class lwPrimitive;
}

struct NetChaListEntry;

// One place on the stage.
struct stSelectChaSlot {
    CCharacter* pCha = nullptr;
    int nLevel = -1;
    std::string strJob;
    int nSlot = -1;
    // The name label's screen point; -1 until the first overlay computes it.
    int nLabelX = -1;
    int nLabelY = -1;
};

class CSelectChaScene : public CGameScene {
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kBackdropType = 512;

    explicit CSelectChaScene(const SceneDesc& desc);
    ~CSelectChaScene() override;

    void Render() override;
    void RenderOverlay() override;
    bool MouseDown(int button) override;
    bool MouseDoubleClick(int button) override;
    void OnKeyDown(int key) override;
    bool _Init() override;
    bool _Clear() override;
    void LoadingCall() override;

    // The current scene when it is the selection scene, else null.
    static CSelectChaScene* GetCurrScene();

    bool InitForms();
    // Places the first three characters of the list; false at the first one
    // that cannot be made (the earlier ones stay).
    bool SetChaList(const NetChaListEntry* list, int count);
    // The character the creation scene has just made takes the first free
    // slot and is selected; false when no slot is free or it cannot be made.
    bool AddNewCha(const char* name, int body, const stNetChangeChaPart& look);
    void SendBeginPlay();
    // The digest is the upper-case MD5 text of the second password.
    void SendDelCha(const char* digest);
    void OnChaDeleted();
    void RefreshButtons();
    int GetChaCount() const;
    void ShowWelcome();
    void ShowError(int code, const char* handlerName);

    int GetSelectSlot() const { return m_nSelectSlot; }
    const stSelectChaSlot& GetSlot(int slot) const { return m_Slots[static_cast<size_t>(slot)]; }
    int GetSlotYaw(int slot) const { return m_SlotYaw[static_cast<size_t>(slot)]; }
    bool IsSlotUsed(int slot) const { return m_SlotUsed[static_cast<size_t>(slot)] != 0; }
    CSceneObj* GetBackdrop() const { return m_pBackdrop; }
    Vexlor::lwPrimitive* GetSlotMark(int slot) const { return m_pSlotMark[slot]; }

    static void OnSelectForm(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);
    static void OnNoticeForm(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);

private:
    void _MakeBackdrop();
    void _InitCamera();
    void _RenderCharacters();
    void _RenderBackdrop();
    void _PlaceLabel(stSelectChaSlot& slot);
    void _PlaySelectPose(CCharacter* cha, int pose);
    int _FindSlot(const CCharacter* cha) const;
    bool _IsSlotSelected() const { return m_nSelectSlot >= 0 && m_nSelectSlot < kSlotCount; }
    void _OnCreate();
    void _OnBack();

    std::vector<stSelectChaSlot> m_Slots;
    std::vector<int> m_SlotX;
    std::vector<int> m_SlotY;
    std::vector<int> m_SlotYaw;
    std::vector<int> m_SlotUsed;
    uint8_t m_SlotColor[kSlotCount][3] = {};
    uint8_t m_btLightOn[2] = {};
    CSceneObj* m_pBackdrop = nullptr;
    Vexlor::lwPrimitive* m_pSlotMark[kSlotCount] = {};
    GUI::CForm* m_pSelectForm = nullptr;
    GUI::CTextButton* m_pBtnDel = nullptr;
    GUI::CTextButton* m_pBtnYes = nullptr;
    GUI::CTextButton* m_pBtnCreate = nullptr;
    GUI::CTextButton* m_pBtnNo = nullptr;
    GUI::CTextButton* m_pBtnAlter = nullptr;
    int32_t m_nSelectSlot = -1;
    uint8_t m_bBackdropMade = 0;
    uint8_t m_bNewCha = 0;
    GUI::CForm* m_pWelcomeNotice = nullptr;
    GUI::CForm* m_pCreateOKNotice = nullptr;
};
