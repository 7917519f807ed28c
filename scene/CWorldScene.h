#pragma once
// The scene of the game world, where the main character walks, fights and
// talks; scene kind 1. The same object stays across map changes; the area
// state, the held-left walk and the auto-pick outlive it.
#include "engine/CVLFont.h"
#include "scene/CGameScene.h"
#include "scene/CMouseDownCtrl.h"
#include "scene/CShipFactory.h"
#include "world/CEventEntitySet.h"

#include <cstdint>

struct CAreaInfo;

// FIXME: the hover (cursor and pending click action under the mouse), the
// overhead display rules, the right press on booths and players, the
// character pick, the item pick (and so the auto-pick's requests) and the
// R key come with the world scene's next step.
class CWorldScene : public CGameScene {
public:
    // The texts this scene shows.
    static constexpr int kTextOutside = 788;
    static constexpr int kTextInside = 789;
    static constexpr int kTextNoArea = 790;
    static constexpr int kTextAutoPickOn = 792;
    static constexpr int kTextAutoPickOff = 793;
    static constexpr int kTextBoothModelOn = 794;
    static constexpr int kTextBoothModelOff = 795;
    static constexpr int kTextMainCha = 796;
    // The tile attribute bit of the flagged area.
    static constexpr uint16_t kInsideAttr = 2;
    static constexpr uint32_t kQuickClickMs = 200;

    explicit CWorldScene(const SceneDesc& desc);
    ~CWorldScene() override;

    CMouseDownCtrl& GetMouseDownCtrl() { return m_MouseDown; }
    // Sends a pick request for every item in range of the main character;
    // the number sent.
    // FIXME: the item pick comes with the hover; until then nothing is
    // picked up.
    int PickAllItems() { return 0; }

    bool _Init() override;
    bool _Clear() override;
    void FrameMove(uint32_t tick) override;
    bool MouseDown(int button) override;
    bool MouseUp(int) override { return false; }
    bool MouseMove(int, int) override { return false; }
    bool MouseDoubleClick(int) override { return false; }
    bool HandleKeyDown() override;
    void OnKeyDown(int key) override;
    void SetMainCha(int poolId) override;
    void LoadingCall() override;
    void SetScreen(int width, int height, bool fullScreen) override;

    // Cursor mode 1: the current 3D cursor follows the pick point.
    static void SetCursorMode(int mode) { s_nCursorMode = mode; }
    static int GetCursorMode() { return s_nCursorMode; }
    // Off: other players are drawn only when they are in the main
    // character's team.
    static void SetShowOtherPlayers(bool on) { s_bShowOtherPlayers = on; }
    static bool IsShowOtherPlayers() { return s_bShowOtherPlayers; }
    static bool IsBoothModel() { return s_bBoothModel; }
    static bool IsAutoPick() { return s_bAutoPick; }
    static bool IsHeldLeft() { return s_bHeldLeft; }
    bool IsGuildLife() const { return m_bGuildLife; }
    int GetIslandID() const { return m_nIslandID; }
    // The area state of the process back to its start: inside, no record,
    // no check due, no walk held, no auto-pick.
    static void ResetProcessState();

    // The shipyard windows, bound when the scene is made.
    CShipFactory* GetShipFactory() { return m_pShipFactory.get(); }

private:
    void _CheckArea(uint32_t tick);
    void _ShowIsland(int island);
    void _SceneMouse();
    void _QuickRightClick(uint32_t tick);
    void _AddEditorCharacters();
    void _SetHelpMode(int level);

    Vexlor::CVLFont m_Font;
    int m_nIslandID = -1;
    CMouseDownCtrl m_MouseDown;
    std::unique_ptr<CShipFactory> m_pShipFactory = std::make_unique<CShipFactory>(this);
    bool m_bGuildLife = false;

    static inline uint32_t s_dwNextAreaCheck = 0;
    static inline bool s_bInside = true;
    static inline const CAreaInfo* s_pArea = nullptr;
    static inline bool s_bHeldLeft = false;
    static inline uint32_t s_dwQuickClickEnd = 0;
    static inline bool s_bAutoPick = false;
    static inline bool s_bBoothModel = true;
    static inline int s_nCursorMode = 0;
    static inline bool s_bShowOtherPlayers = true;
};
