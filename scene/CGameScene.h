#pragma once
// The base of the game's scenes (login, character selection, character
// creation, the world). A scene is built from a descriptor by the scene
// factory, gets its terrain and its node arrays in _InitScene, is made
// current by the scene switch (_Init), and gives its nodes to everything
// else by pool index, by world id and by mouse picking.
//
// Node arrays: characters, scene objects, items and effects have the
// capacities of the descriptor (0 or less: no array); there are always 300
// shade effects. Arrays never grow and nodes are never allocated one at a
// time: a node is in use while it is valid. Characters, items and effects
// are handed out from free-slot stacks, the others by a search for the first
// node not in use.
//
// Every scene is a CScript: scripts name it by its handle. Main thread only.
#include "engine/VLMap.h"
#include "engine/VLMath.h"
#include "engine/lwPrimitive.h"
#include "scene/CFreeNodeStack.h"
#include "scene/CScript.h"
#include "scene/CTargetMark.h"
#include "world/CBitFlag.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CAniClock;
class CCharacter;
class CEffectObj;
class CEventEntitySet;
class CGameApp;
class CWorldBigMap;
class CLargerMap;
class CMinimap;
class CFootprintList;
class CLightAnim;
class CSceneItem;
class CSceneObj;
class CShadeEff;
struct CMapInfo;
struct stNetChangeChaPart;

// What a scene is built from: the scene script names it, its kind and map,
// the form template the scene switch selects, and its node capacities.
struct SceneDesc {
    std::string strName;
    int nType = 0;  // 0 login, 1 world, 2 character selection, 3 character creation
    std::string strMapName;
    int nUITemplete = -1;
    int nMaxCha = 0;
    int nMaxObj = 0;
    int nMaxItem = 0;
    int nMaxEff = 0;
};

// The render state a transparent scene object was queued with, put back
// when the object is drawn in the transparent pass.
struct TransparentRecord {
    uint32_t dwAmbient = 0;
    uint32_t dwLighting = 0;
    int32_t nLightOn[3] = {};
    D3DLIGHT8 Lights[3] = {};
};

class CGameScene : public CScript {
public:
    static constexpr int kShadeCapacity = 300;
    static constexpr int kTransparentCapacity = 1024;
    // Decals drawn after the effects in one frame; more draw at once.
    static constexpr int kDeferredShadeCapacity = 200;
    static constexpr int kSceneObjKinds = 7;
    // Kind 1 scene objects carry the seat ("chair") and lean ("wall") points.
    static constexpr int kSeatObjKind = 1;
    // Kind 3 scene objects are the point lights lit models take.
    static constexpr int kLightObjListKind = 3;
    // Control flag bits: 0 is cleared when the main character dies, 1 lets
    // the default mouse handling run.
    static constexpr int kFlagAlive = 0;
    static constexpr int kFlagDefaultMouse = 1;

    explicit CGameScene(const SceneDesc& desc);
    ~CGameScene() override;

    virtual void FrameMove(uint32_t tick);
    virtual void Render();
    virtual void RenderOverlay();
    // The mouse and keys: handled or not. The base handles nothing.
    virtual bool MouseDown(int button);
    virtual bool MouseUp(int button);
    virtual bool MouseMove(int dx, int dy);
    virtual bool MouseDoubleClick(int button);
    virtual bool MouseWheel(int delta);
    // Polled each frame while the debug keys are on.
    virtual bool HandleKeyDown();
    virtual void OnKeyDown(int key);
    // Holds its place among the scene operations; nothing calls it.
    virtual void _Reserved(int);
    // The scene switch calls _Clear on the scene it leaves and _Init on the
    // one it enters; a map switch calls both on the same scene.
    virtual bool _Init();
    virtual bool _Clear();
    // The loading screen has ended.
    virtual void LoadingCall();
    // The character at the pool index becomes the main character; an index
    // outside the array changes nothing.
    virtual void SetMainCha(int poolId);
    virtual void SetScreen(int width, int height, bool fullScreen);

    // Loads the descriptor's map and builds the node arrays; true also when
    // there is no map.
    bool _InitScene();
    // Ends the map and the node arrays; every node pointer taken before
    // becomes invalid.
    bool _ClearScene();

    const SceneDesc& GetSceneDesc() const { return m_SceneDesc; }
    const std::string& GetTerrainName() const { return m_SceneDesc.strMapName; }
    Vexlor::VLMap* GetTerrain() const { return m_pTerrain.get(); }
    CMapInfo* GetCurMapInfo() const { return m_pCurMapInfo; }
    int GetMapID() const { return m_nMapID; }
    // The server has moved the player to another map: the scene object
    // stays, its terrain and every node are made anew. False, with a log
    // line and nothing changed, for an unknown map id.
    bool SwitchMap(int mapId);

    static CCharacter* GetMainCha() { return s_pMainCha; }

    // The map windows all scenes share; null until made.
    static CMinimap* GetMinimap() { return s_pMinimap.get(); }
    static CLargerMap* GetLargerMap() { return s_pLargerMap.get(); }
    // The world big map the M key shows over the screen.
    static CWorldBigMap& GetWorldBigMap();
    // The engine's device is about to be reset, and has been: the map
    // windows and the pick box let go of the device, and are made again
    // on it for the current scene (or none). Both return 1.
    static long OnLostDevice();
    static long OnResetDevice();

    // What all scenes share, made once at the program's start and freed at
    // its end: the cooldown clocks that skill icons borrow.
    static constexpr int kAniClockCount = 10;
    static bool InitStatic();
    static bool ClearStatic();
    // The first free clock; null, logged, when all of them run.
    static CAniClock* AddAniClock();
    // Each running clock steps with the frame.
    static void FrameMoveAniClocks();

    // By pool index: null outside the array.
    CCharacter* GetCha(int poolId) const;
    CSceneObj* GetSceneObj(int poolId) const;
    CSceneItem* GetSceneItem(int poolId) const;
    CEffectObj* GetEffect(int poolId) const;
    CShadeEff* GetShadeEff(int poolId) const;
    int GetChaCnt() const { return m_nChaCnt; }
    int GetSceneObjCnt() const { return m_nSceneObjCnt; }
    int GetSceneItemCnt() const { return m_nSceneItemCnt; }
    int GetEffectCnt() const { return m_nEffCnt; }
    int GetShadeCnt() const { return m_nShadeCnt; }

    // The first valid node that matches, in index order; null when none.
    CCharacter* SearchByID(uint32_t worldId) const;
    CCharacter* SearchByCommID(uint32_t commId) const;
    // Exact and case-sensitive.
    CCharacter* SearchByName(const char* commName) const;
    CSceneItem* SearchItemByID(uint32_t worldId) const;

    // ---- adding nodes and scene messages ----
    // Scene message codes: what happened to a node.
    static constexpr int kMsgChaCreated = 1;
    static constexpr int kMsgChaEnded = 2;
    static constexpr int kMsgChaMoving = 3;
    static constexpr int kMsgChaStopped = 4;
    static constexpr int kMsgSceneObjCreated = 6;
    static constexpr int kMsgSceneObjEnded = 7;
    static constexpr int kMsgEffectEnded = 10;
    static constexpr int kMsgEffectLight = 11;
    static constexpr int kMsgItemCreated = 12;
    static constexpr int kMsgItemEnded = 13;
    static constexpr int kMsgKindList = 15;

    // A character of the type taken into use: its record bound, its model
    // and poses loaded, pose 1 playing, valid; null (logged) when the record
    // is missing, no node is free or a load fails.
    CCharacter* AddCharacter(int typeId);
    // A ship of the look's type; null without a record (no line), without a
    // free node (logged) or when the look does not load.
    CCharacter* AddShip(const stNetChangeChaPart& look);
    // A scene object of the type; a free object that held the type before
    // is reused as it is. Null (logged) without a record or a free object.
    CSceneObj* AddSceneObj(int typeId);
    // An effect of the effect id emitted at the origin and in use; null
    // when none is free or it cannot be created.
    CEffectObj* AddEffect(int effectId);
    // An item of the item id; mode 0 gives it its two hidden shades, any
    // other its record effects. Null (logged) when none is free.
    CSceneItem* AddSceneItem(int itemId, int mode);
    // An item showing the model file, without record or message.
    CSceneItem* AddSceneItemByFile(const char* file);
    // The scene's reaction to what happened to a node: codes as above;
    // every other code is ignored.
    virtual void HandleSceneMsg(int code, int p1, int p2, int p3);
    // The listed effects, which the network code ends by type.
    void AddListedEffect(CEffectObj* effect);
    // Ends every listed effect of the type (and the tag, when not 0); false
    // and nothing changed when none matches.
    bool RemoveEffectByType(int type, int tag);
    // Ends every listed effect with the tag (the map cell of an area state,
    // whatever the effect's type); false when none has it.
    bool RemoveEffectByTag(int tag);
    int GetListedEffectCnt() const { return static_cast<int>(m_ListedEffects.size()); }
    const std::vector<int>& GetSceneObjList(int kind) const { return m_SceneObjLists[static_cast<size_t>(kind)]; }
    // Stores the flag and shows (non-zero) or hides the form "frmMinimap".
    void ShowMinimap(int show);
    int IsMinimapShow() const { return m_nShowMinimap; }

    // A node not in use, or null. None of them makes the node valid.
    CCharacter* GetFreeCha();
    CSceneItem* GetFreeSceneItem();
    CEffectObj* GetFreeEffect();
    CShadeEff* GetFreeShadeEff();
    // A free effect node loaded with the effect, standing on the ground at
    // the point (centimetres), following the ground, emitted and in use;
    // null when no node is free or the effect does not load.
    CEffectObj* CreateEffectAt(int effectId, int x, int y, bool loop);
    // Prefers a free object that already holds the type (its model can stay,
    // isNew untouched); else any free object, with isNew set to 1.
    CSceneObj* GetFreeSceneObj(int typeId, int& isNew);

    // The node under a screen pixel: the nearest valid, shown one; on equal
    // distance the lower pool index. Items hanging on a character are left
    // out.
    CCharacter* PickCha(int x, int y);
    CSceneItem* PickSceneItem(int x, int y);
    CSceneObj* PickSceneObj(int x, int y);
    // The first valid effect of type 0 whose box the ray meets; only that
    // effect shows its box afterwards.
    CEffectObj* PickEffect(int x, int y);
    // Remembers the character under the mouse; the terrain editor shows its
    // helper object.
    void UpdateMouseCha();
    // The item under the mouse. While Shift is held it is instead the first
    // shown item whose name label lies under the point.
    CSceneItem* UpdateMouseItem(int x, int y);
    CCharacter* GetMouseCha() const { return m_pMouseCha; }
    CSceneItem* GetMouseItem() const { return m_pMouseItem; }

    // The seat or lean point of a kind 1 object the ray meets: its position
    // in metres, its yaw in degrees and, for a seat, the object's height
    // offset. 0 when the ray meets none, else 1.
    int GetChairPos(D3DXVECTOR3* pos, int* yaw, int* height, const D3DXVECTOR3* rayOrigin,
                    const D3DXVECTOR3* rayDir);
    int GetWallPos(D3DXVECTOR3* pos, int* yaw, const D3DXVECTOR3* rayOrigin, const D3DXVECTOR3* rayDir);

    // The terrain point under a screen pixel; 0 without a map or a hit.
    int GetPickPos(int x, int y, D3DXVECTOR3* point) const;
    // The map point under the mouse, in metres, as the frame update last
    // picked it; SetPickPos also keeps it in whole centimetres.
    float GetPickX() const { return m_vPickPos.x; }
    float GetPickY() const { return m_vPickPos.y; }
    void SetPickPos(const D3DXVECTOR3& point);
    // Metres; true without a map.
    bool IsPointVisible(float x, float y) const;
    // The tile's attribute word; 0 without a map.
    uint16_t GetTileAttr(int tileX, int tileY) const;
    // Whether the character may not stand at the point (centimetres): a
    // blocked half-metre cell, or a tile the area rule refuses it. True
    // everywhere without a map.
    bool IsBlock(const CCharacter* cha, int x, int y) const;
    // The kind of the tile's terrain; 0 without a map, for a tile under the
    // ground grid (water over a sunken tile) and for an unknown terrain.
    int GetTerrainKind(int tileX, int tileY) const;
    // Metres; 0 without a map.
    float GetGridHeight(float x, float y) const;

    // Helper meshes of every scene object, for the editors.
    void ShowSceneObjHelper(bool show);
    bool IsShowHelperMesh() const { return m_nShowHelperMesh != 0; }
    // The F8 switch: scene objects are drawn. Note the names: IsShowSceneObj
    // reads this switch, while SetIsShowSceneObj (F11) sets the kind-lists
    // switch that IsShowTypeLists reads.
    void SetF8Switch(int on) { m_nShowSceneObj = on; }
    int IsShowSceneObj() const { return m_nShowSceneObj; }
    void SetIsShowSceneObj(int on) { m_nShowTypeLists = on; }
    int IsShowTypeLists() const { return m_nShowTypeLists; }
    void SetObjDrawMode(int mode) { m_nObjDrawMode = mode; }
    int GetObjDrawMode() const { return m_nObjDrawMode; }
    void SetDrawTerrain(bool on) { m_bRenderTerrain = on; }
    bool IsDrawTerrain() const { return m_bRenderTerrain; }
    // Clears the hide flag of every valid scene object.
    void ShowAllSceneObj();

    CBitFlag& GetControlFlag() { return m_ControlFlag; }
    CTargetMark* GetTargetMark() { return &m_TargetMark; }
    CEventEntitySet* GetEventSet() const { return m_pEventSet.get(); }
    CFootprintList* GetFootprints() const { return m_pFootprints.get(); }
    const float* GetAmbient() const { return m_fAmbient; }
    int GetTransparentCapacity() const { return m_nTransCapacity; }
    // The effects in use when the last frame was drawn.
    int GetValidEffectCnt() const { return m_nValidEffCnt; }

    // ---- frame and drawing ----
    // The reduced drawing of the minimap tile capture: terrain, scene
    // objects, sea and transparent objects only.
    void RenderMapShot();
    // Animates every light object that has an animation.
    void UpdateLitObjects();
    // Device lights 1 and 2 become the two light objects nearest to the
    // object when useNear is set. Both return 1. A listed light that is not
    // a point light still counts; it is reported once while it stays listed.
    int ApplyNearLights(CSceneObj* obj, bool useNear);
    int ClearNearLights(CSceneObj* obj);
    // The ambient sounds of the sound objects around the point
    // (centimetres).
    void PlayEnvSound(int x, int y);
    int SetTextureLOD(int level);
    // Every character recolours its name against the player's level.
    void RefreshNameColor();
    int GetChaDrawCnt() const { return m_nChaDrawCnt; }
    int GetSceneObjDrawCnt() const { return m_nSceneObjDrawCnt; }
    int GetTransparentCount() const { return m_nTransCount; }
    // This frame's record of a transparent object; null past the count.
    const TransparentRecord* GetTransparentRecord(int index) const
    {
        return index >= 0 && index < m_nTransCount ? &m_pTransRecords[index] : nullptr;
    }
    int GetDeferredShadeCount() const { return static_cast<int>(m_DeferredShades.size()); }
    // ---- scene objects' lights and culling ----
    // Metres; the map's height with negative values taken as 0, 0 without
    // a map.
    float GetHeightAt(float x, float y) const;
    // The light table entry (light animation) of the index. The scene
    // keeps no light table: no index has an entry, and the scene objects'
    // lights stand still.
    CLightAnim* GetLightEntry(int) const { return nullptr; }
    // Non-zero: scene objects cull their parts with the exact edge test.
    void SetCullMode(int mode) { m_nCullMode = mode; }
    int GetCullMode() const { return m_nCullMode; }
    // The path finder's debug drawing (key X).
    static void SetShowPath(bool on) { s_bShowPath = on; }
    static bool IsShowPath() { return s_bShowPath; }
    // Restarts the frame pacer's and the effect sweep's timers, as at the
    // program's start.
    static void ResetFrameTimers();

protected:
    bool _LoadMap(const std::string& name);

    // Pool indexes of scene objects by their kind.
    std::array<std::vector<int>, kSceneObjKinds> m_SceneObjLists;

private:
    void _RenderEditorLines();
    void _RenderLightObjects(bool updatePos);
    void _RenderTerrain();
    void _RenderSceneObjects();
    void _RenderSceneObj(CSceneObj* obj, const D3DXVECTOR3& rayOrigin, const D3DXVECTOR3& rayDir,
                         int& lastArea, uint32_t& areaAmbient);
    void _RenderKindLists();
    void _RenderCharacters();
    bool _IsChaShown(CCharacter* cha) const;
    void _RenderItems();
    void _RenderShades();
    void _RenderTransparent();
    void _RenderEffects();
    static void _TransparentProc(const Vexlor::lwTransparentItem& item, void* param);
    void _FrameMoveNodes(uint32_t tick);
    void _FrameMoveEffects(uint32_t tick);
    static void _AdaptFrameRate(uint32_t tick);

    template <class Node>
    bool _CreateArray(std::unique_ptr<Node[]>& array, int& count, int capacity, CFreeNodeStack* stack,
                      bool bindScene);
    template <class Node>
    static void _DestroyArray(std::unique_ptr<Node[]>& array, int& count);
    template <class Node>
    Node* _PopFree(CFreeNodeStack& stack, const std::unique_ptr<Node[]>& array, int count);
    int _GetHelperPos(const char* dummy, D3DXVECTOR3* pos, int* yaw, CSceneObj** hit, const D3DXVECTOR3* rayOrigin,
                      const D3DXVECTOR3* rayDir);
    void _LogCapacities(const char* format) const;
    // The minimap and the larger map made again from the minimap manager's
    // controls for the scene.
    static void _MakeMapWindows(CGameScene* scene);
    void _PrintScreenKey(CGameApp& app);
    static inline bool s_bDebugPrint = false;
    bool _LoadChaModel(CCharacter* cha, int typeId, int modelKind);
    void _StartCha(CCharacter* cha, int typeId);
    void _OnChaCreated(int poolId, int typeId);
    void _OnChaEnded(int poolId);
    void _OnChaMoving(int poolId, bool moving);
    void _OnSceneObjEnded(int poolId);
    void _OnEffectEnded(int poolId);
    void _OnEffectLight(int tag, int poolId);
    void _OnItemCreated(int poolId, int mode);
    void _OnItemEnded(int poolId);
    void _OnKindList(bool add, int kind, int index);
    void _ReportNotAPointLight(int index, int lightKind);
    void _EndLinks(CSceneNode* node);
    bool _LinkNewEffect(CSceneNode* node, int effectId, int kind, int dummy, bool hidden);
    void _LinkNewShade(CSceneNode* node, int shadeId, bool hidden);

    // Frame statistics: what the last frame drew and how long the passes took.
    int m_nChaDrawCnt = 0;
    int m_nSceneObjDrawCnt = 0;
    int m_nValidEffCnt = 0;
    int m_nEngineDrawCnt = 0;
    uint32_t m_dwRenderTimes[4] = {};

    float m_fAmbient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::unique_ptr<TransparentRecord[]> m_pTransRecords;
    int m_nTransCapacity = 0;
    int m_nTransCount = 0;
    bool m_bRenderTerrain = true;
    std::unique_ptr<Vexlor::VLMap> m_pTerrain;
    int m_nMapID = 1;

    std::unique_ptr<CCharacter[]> m_pChaArray;
    int m_nChaCnt = 0;
    std::unique_ptr<CSceneObj[]> m_pSceneObjArray;
    int m_nSceneObjCnt = 0;
    std::unique_ptr<CSceneItem[]> m_pSceneItemArray;
    int m_nSceneItemCnt = 0;
    std::unique_ptr<CEffectObj[]> m_pEffArray;
    int m_nEffCnt = 0;
    std::unique_ptr<CShadeEff[]> m_pShadeArray;
    int m_nShadeCnt = 0;

    // Ends the listed effects that match; false when none does.
    bool _RemoveListedEffects(const std::function<bool(const CEffectObj&)>& match);

    CFreeNodeStack m_ChaStack{"class CCharacter"};
    CFreeNodeStack m_ItemStack{"class CSceneItem"};
    CFreeNodeStack m_EffStack{"class CEffectObj"};

    std::unique_ptr<CFootprintList> m_pFootprints;
    std::vector<int> m_DeferredShades;

    D3DXVECTOR3 m_vPickPos{0.0f, 0.0f, 0.0f};
    int m_nPickX = 0;
    int m_nPickY = 0;

    int m_nShowHelperMesh = 0;
    int m_nShowSceneObj = 1;
    int m_nShowSceneItem = 1;
    int m_nObjDrawMode = 1;
    int m_nShowTypeLists = 0;

    SceneDesc m_SceneDesc;
    CCharacter* m_pMouseCha = nullptr;
    CBitFlag m_ControlFlag;
    bool m_bShiftDown = false;
    CSceneItem* m_pMouseItem = nullptr;
    std::vector<CEffectObj*> m_ListedEffects;
    // Pool indexes of the light list already reported as not a point light.
    std::set<int> m_ReportedLights;
    int m_nShowMinimap = 0;
    CTargetMark m_TargetMark;
    std::unique_ptr<CEventEntitySet> m_pEventSet;
    CMapInfo* m_pCurMapInfo = nullptr;

    int m_nCullMode = 0;

    static CCharacter* s_pMainCha;
    static inline bool s_bShowPath = false;
    static std::unique_ptr<CMinimap> s_pMinimap;
    static std::unique_ptr<CLargerMap> s_pLargerMap;
};
