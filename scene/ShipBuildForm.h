#pragma once
// The shipyard's building form "frmShipBiuld": a turning 3D preview of the
// ship made from its part ids, arrows that step the four part choices, the
// ship's values, its name and, for a boat that already sails, its cargo
// panel. The server opens and fills it; the player's choices, the build and
// the cancel go back as requests. The player trade window borrows it to
// show a traded boat. Main thread only.
#include "net/NetShipInfo.h"

#include <cstdint>
#include <memory>

class CCharacter;
class CGameScene;

namespace GUI {
class C3DCompent;
class CCheckBox;
class CEdit;
class CForm;
class CFormMgr;
class CGuiData;
class CShipRoom;
} // namespace GUI

class ShipBuildForm {
public:
    // How the form shows the ship.
    enum ViewType { kBuildView = 0, kOwnBoatView = 1, kOtherBoatView = 2, kTradeView = 4 };
    // The controls, by index.
    enum Control {
        kBtnHeadLeft = 0,
        kBtnHeadRight,
        kBtnPowerLeft,
        kBtnPowerRight,
        kBtnSignLeft,
        kBtnSignRight,
        kBtnCanonLeft,
        kBtnCanonRight = 7,
        kBtnLeft = 8,
        kBtnRight = 9,
        kBtnTop = 10,
        kBtnDown = 11,
        kLabAtack = 12,
        kLabDefence,
        kLabSailor,
        kLabCanon,
        kLabTime,
        kLabSpeed,
        kLabFlyspeed,
        kLabContent,
        kLabMen = 20,
        kLabShipBody = 21,
        kLabShipHead,
        kLabShipPower,
        kLabShipSign,
        kLabShipCanon = 25,
        kBtnYes = 26,
        kBtnNo = 27,
        kEdtShipName = 28,
        kLabShipLv = 29,
        kLabShipExp = 30,
        kChkShip = 31,
        kBtnROpen = 32,
        kBtnRClose = 33,
        kCargoPanel = 34,
        kImgMomeyTitle = 35,
        kImgSpace = 36,
        kImgShipo = 37,
        // The "x" of the title: every view of the form closes with it.
        kBtnClose = 38,
        kControls = 39
    };
    static constexpr int kNameMin = 2;
    static constexpr int kNameMax = 16;
    static constexpr int kNameBuffer = 132;
    static constexpr int kTurnStep = 2;
    static constexpr int kRefreshFrames = 30;

    // Registers itself as the form the GUI callbacks reach.
    ShipBuildForm();
    ~ShipBuildForm();
    ShipBuildForm(const ShipBuildForm&) = delete;
    ShipBuildForm& operator=(const ShipBuildForm&) = delete;

    static ShipBuildForm* GetInstance() { return s_pInstance; }

    // Binds the form of template 1 and its controls; false only when the
    // form itself is missing (a missing control is logged and skipped).
    bool Init(CGameScene* scene);
    // Showing turns the preview back to its start and keeps the engine from
    // loading in the background while the form is up; hiding restores it.
    void Show(bool show);
    bool IsShown() const;
    void FrameMove();

    void SetBoatID(int32_t worldId) { m_nBoatID = worldId; }
    int32_t GetBoatID() const { return m_nBoatID; }
    void SetType(int type) { m_nType = type; }
    int GetType() const { return m_nType; }

    // Build mode (838): texts cleared, filled, price shown.
    bool Open(const stNetBoatInfo& record, bool editable, const char* name);
    // Fills the form from the record (839 alone, and inside the others).
    // False when the preview cannot be made.
    bool Fill(const stNetBoatInfo& record, bool editable, const char* name);
    // A boat that sails (845): its cargo panel and its live values.
    bool OpenBoat(const stNetBoatInfo& record, bool editable, const char* name);
    // The trade view of a traded boat.
    bool ShowTradeBoat(const char* name, const int32_t (&model)[stNetBoatInfo::kModelWords]);
    // The name test of "edtShipName"; a fault shows its message box.
    bool CheckName();

    GUI::CForm* GetForm() const { return m_pForm; }
    GUI::CGuiData* GetControl(int index) const;
    CCharacter* GetPreview() const { return m_pPreview.get(); }
    const uint8_t* GetParts() const { return m_byParts; }
    const char* GetShipName() const { return m_szName; }
    int GetYaw() const { return m_nYaw; }
    int GetRoll() const { return m_nRoll; }

private:
    bool _BindControls();
    void _ClearTexts();
    void _ShowByViewType();
    bool _UpdatePreview(const int32_t (&model)[stNetBoatInfo::kModelWords]);
    void _ShowRecordTexts(const stNetBoatInfo& record);
    void _SetEditable(bool editable, const char* name);
    bool _AttachCargoPanel();
    GUI::CShipRoom* _CargoRoom() const;
    CCharacter* _Boat() const;
    bool _RefreshBoatValues();
    void _Turn(int button);
    void _StepPart(int arrow);
    void _CopyName();
    // Hides the form after "btnYes" or "btnNo" has given the server its
    // answer, so that closing it sends no second one.
    void _HideAnswered();
    void _ShowControl(int index, bool show);
    void _FollowCargoPanel();
    void _SetText(int index, const char* text);
    void _SetNumber(int index, int value);
    void _SetPair(int index, int first, int second);
    GUI::CCheckBox* _Check() const;
    GUI::CEdit* _Edit() const;
    int _IndexOf(const GUI::CGuiData* control) const;

    static void _OnClick(GUI::CGuiData* sender, int x, int y, uint32_t key);
    static void _OnCheck(GUI::CGuiData* sender);
    static void _OnNameEnter(GUI::CGuiData* sender);
    static void _OnHide(GUI::CForm* form);
    static void _OnRender(GUI::C3DCompent* sender, int x, int y);
    void _RenderPreview(int x, int y);

    static inline ShipBuildForm* s_pInstance = nullptr;

    CGameScene* m_pScene = nullptr;
    GUI::CFormMgr* m_pFormMgr = nullptr;
    std::unique_ptr<CCharacter> m_pPreview;
    GUI::CForm* m_pForm = nullptr;
    GUI::C3DCompent* m_p3D = nullptr;
    GUI::CGuiData* m_pControls[kControls] = {};
    int m_nYaw = 0;
    int m_nRoll = 0;
    uint8_t m_byParts[stNetBoatInfo::kParts] = {};
    char m_szName[kNameBuffer] = {};
    int32_t m_nModel[stNetBoatInfo::kModelWords] = {};
    int m_nSavedLoadOption = 0;
    int32_t m_nBoatID = -1;
    int m_nType = kBuildView;
    int m_nFrame = 0;
    bool m_bAnswered = false;
};
