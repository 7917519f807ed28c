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
class CEventEntity;
class CSceneItem;
struct CSkillRecord;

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
    static constexpr uint32_t kAutoPickMs = 10000;
    static constexpr int kTextBoatParts = 791;
    // Pick ranges around the main character (centimetres): standing, and
    // while it walks.
    static constexpr int kPickRange = 350;
    static constexpr int kPickRangeMoving = 450;
    // The cursors the hover chooses.
    static constexpr int kCursorSeat = 1;
    static constexpr int kCursorAttack = 7;
    static constexpr int kCursorSkill = 8;
    static constexpr int kCursorEventUnusable = 11;
    static constexpr int kCursorPick = 13;
    static constexpr int kCursorRightHeld = 14;
    static constexpr int kCursorNpc = 15;
    static constexpr int kCursorPlayer = 16;
    static constexpr int kCursorBlocked = 20;
    // Seat actions of a chair and of a wall.
    static constexpr int kActionSit = 30;
    static constexpr int kActionLean = 31;

    explicit CWorldScene(const SceneDesc& desc);
    ~CWorldScene() override;

    CMouseDownCtrl& GetMouseDownCtrl() { return m_MouseDown; }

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

    // The character under the screen point that a pick of the kind may
    // take (1 any living, 2 players, 3 attackable, 4 dead players, 5
    // monsters, 6..10 the special monsters, 11 the main character, 12 its
    // team); null when none.
    CCharacter* HitTestCha(int x, int y, int pickKind);
    // Sends a pick request for every item in reach of the main character;
    // the number sent.
    int PickAllItems();
    // Whether the main character may use the map event: then the cursor
    // becomes the event's, else the cursor is restored.
    bool CheckEventCursor(CEventEntity* event);

private:
    void _CheckArea(uint32_t tick);
    void _ShowIsland(int island);
    void _SceneMouse(uint32_t tick);
    void _MouseOverForm();
    void _RightPress();
    void _AutoPick(uint32_t tick);
    // The hover: the cursor and the pending click action under the mouse.
    void _UpdateCursor(uint32_t tick);
    void _UpdateHeadSays(CCharacter* main);
    void _HoverAreaSkill(CSkillRecord* skill, int x, int y);
    bool _HoverWithoutSkill(CCharacter* main, int x, int y, uint32_t tick);
    bool _HoverItem(CSceneItem* item, uint32_t tick);
    bool _HoverCharacter(CCharacter* main, CCharacter* cha, uint32_t tick);
    bool _HoverSeat(int x, int y);
    bool _HoverWithSkill(CCharacter* main, CSkillRecord* skill, int x, int y, uint32_t tick);
    void _HoverGround(CCharacter* main, int x, int y);
    void _ShowAttackTarget(CCharacter* main);
    // Editor keys: F12 tries the next model file of the main character.
    void _NextModelPart(CCharacter* main);
    void _QuickRightClick(uint32_t tick);
    void _AddEditorCharacters();
    void _SetHelpMode(int level);
    void _KeepSavedHelpOff();

    Vexlor::CVLFont m_Font;
    int m_nIslandID = -1;
    CMouseDownCtrl m_MouseDown;
    std::unique_ptr<CShipFactory> m_pShipFactory = std::make_unique<CShipFactory>(this);
    bool m_bGuildLife = false;

    static inline uint32_t s_dwNextAreaCheck = 0;
    static inline bool s_bInside = true;
    static inline const CAreaInfo* s_pArea = nullptr;
    static inline bool s_bHeldLeft = false;
    // The last left press went to the GUI: holding that button walks nowhere.
    static inline bool s_bLeftPressOnGui = false;
    static inline uint32_t s_dwQuickClickEnd = 0;
    static inline bool s_bAutoPick = false;
    static inline uint32_t s_dwNextAutoPick = 0;
    static inline bool s_bBoothModel = true;
    static inline int s_nCursorMode = 0;
    static inline bool s_bShowOtherPlayers = true;
    // The model file F12 tries next: a new character type starts at
    // variant 1, part 0.
    struct ModelTry {
        int nType = -1;
        int nVariant = 1;
        int nPart = 0;
    };
    static ModelTry s_ModelTry;
};
