/*
 * Builds and tears down a scene's map and fixed node pools, and finds nodes in them. _InitScene
 * loads the map and fills the pools, _ClearScene releases both, and _Init and _Clear handle
 * entering and leaving the scene. Nodes are reached by pool index, by a linear search over those
 * in use, or through the GetFree methods, which try a free stack first where the pool has one. The
 * free stacks, listed effects, mouse picks and main character are plain pointers into the pools,
 * so they go stale when a pool is replaced.
 */
#include "scene/CGameScene.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/SoundManager.h"
#include "engine/VLRender.h"
#include "scene/C3DCursorMgr.h"
#include "ui/CBoxMgr.h"
#include "ui/CUIInterface.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CEventEntitySet.h"
#include "world/CFootprintList.h"
#include "world/CHelperBox.h"
#include "world/CSceneItem.h"
#include "world/CSceneObj.h"
#include "world/CShadeEff.h"
#include "world/CSynchroManage.h"

#include <cstring>
#include <new>

namespace {

// Checks only the range, not whether the node is in use: with a count of 300, indexes 0 to 299
// give a node, while -1 and 300 give null.
template <class Node>
Node* NodeAt(const std::unique_ptr<Node[]>& array, int count, int poolId)
{
    return array && poolId >= 0 && poolId < count ? &array[poolId] : nullptr;
}

// The first valid node the test accepts, in index order.
template <class Node, class Test>
Node* FindValid(const std::unique_ptr<Node[]>& array, int count, Test test)
{
    for (int i = 0; array && i < count; ++i)
        if (array[i].IsValid() && test(array[i]))
            return &array[i];
    return nullptr;
}

// The search reserves nothing: until the caller makes the node valid, the next search returns the
// same one.
template <class Node>
Node* FirstFree(const std::unique_ptr<Node[]>& array, int count)
{
    for (int i = 0; array && i < count; ++i)
        if (!array[i].IsValid())
            return &array[i];
    return nullptr;
}

} // namespace

// One pointer shared by all scenes. Building or clearing a scene resets it, so SetMainCha has to
// come after _InitScene.
CCharacter* CGameScene::s_pMainCha = nullptr;

CGameScene::CGameScene(const SceneDesc& desc)
    : m_SceneDesc(desc)
    , m_pEventSet(std::make_unique<CEventEntitySet>(this))
{
    // All control flags stay off until _Init or SetMainCha sets them.
    m_ControlFlag.Clear();
    // The shared debug boxes are made again for every scene.
    IDirect3DDevice8* device = Vexlor::g_Render.GetDevice();
    CreatePickBox(device);
    g_MarkerBox.Create(device, kMarkerBoxHalfSize);
    m_DeferredShades.reserve(kDeferredShadeCapacity);
}

CGameScene::~CGameScene()
{
    _ClearScene();
}

void CGameScene::_LogCapacities(const char* format) const
{
    // The format is not a literal here, so each caller must keep to this argument order: one %s
    // for the map, then four %d for effects, characters, objects and items.
    LG("memory", format, m_SceneDesc.strMapName.c_str(), m_SceneDesc.nMaxEff, m_SceneDesc.nMaxCha,
       m_SceneDesc.nMaxObj, m_SceneDesc.nMaxItem);
}

template <class Node>
void CGameScene::_DestroyArray(std::unique_ptr<Node[]>& array, int& count)
{
    array.reset();
    count = 0;
}

template <class Node>
bool CGameScene::_CreateArray(std::unique_ptr<Node[]>& array, int& count, int capacity, CFreeNodeStack* stack,
                              bool bindScene)
{
    // Frees the old nodes first and sets the count to 0, so a failed allocation leaves an empty
    // pool whose lookups return null.
    _DestroyArray(array, count);
    // The nothrow form returns null when memory runs out, which the test below turns into a log
    // line instead of an exception. The capacity must not be negative, since the cast would make
    // it huge.
    array.reset(new (std::nothrow) Node[static_cast<size_t>(capacity)]);
    if (!array) {
        LG("scene init", "node array of %d could not be allocated; the scene has none\n", capacity);
        return false;
    }
    // Drops the entries of the previous array before the new nodes are pushed. With a capacity of
    // 3 the pushes are 0, 1, 2, so Pop looks at node 2 first.
    if (stack)
        stack->ReSize(capacity);
    for (int i = 0; i < capacity; ++i) {
        array[i].SetID(i);
        if (bindScene)
            array[i].SetScene(this);
        if (stack)
            stack->Push(&array[i]);
    }
    count = capacity;
    return true;
}

bool CGameScene::_InitScene()
{
    _LogCapacities("Create - Map %s, Eff: %d, Cha: %d, Obj: %d, Item: %d\n");
    LG("scene init", "Creatememory %s\n", m_SceneDesc.strMapName.c_str());
    s_pMainCha = nullptr;
    _LoadMap(m_SceneDesc.strMapName);

    // A pool whose capacity is 0 or less is skipped below and keeps this count of 0. The results
    // of _CreateArray are not checked, so _InitScene returns true even when a pool could not be
    // allocated.
    m_nEffCnt = m_nChaCnt = m_nSceneObjCnt = m_nSceneItemCnt = 0;
    if (m_SceneDesc.nMaxEff > 0)
        _CreateArray(m_pEffArray, m_nEffCnt, m_SceneDesc.nMaxEff, &m_EffStack, true);
    if (m_SceneDesc.nMaxCha > 0)
        _CreateArray(m_pChaArray, m_nChaCnt, m_SceneDesc.nMaxCha, &m_ChaStack, true);
    // Scene objects meet their scene when they are added.
    if (m_SceneDesc.nMaxObj > 0)
        _CreateArray(m_pSceneObjArray, m_nSceneObjCnt, m_SceneDesc.nMaxObj, nullptr, false);
    if (m_SceneDesc.nMaxItem > 0)
        _CreateArray(m_pSceneItemArray, m_nSceneItemCnt, m_SceneDesc.nMaxItem, &m_ItemStack, true);

    LG("scene init", "create array\n");
    // Shades have no free stack; GetFreeShadeEff scans the array instead.
    _CreateArray(m_pShadeArray, m_nShadeCnt, kShadeCapacity, nullptr, true);

    m_pFootprints = std::make_unique<CFootprintList>();
    // Takes the terrain pointer, so it has to run after _LoadMap.
    m_pFootprints->Init(m_pTerrain.get());
    LG("scene init", "CreateShadeArray\n");
    LG("scene init", "init ok\n");
    return true;
}

bool CGameScene::_ClearScene()
{
    _LogCapacities("\tClear - Map %s, Eff: %d, Cha: %d, Obj: %d, Item: %d\n");
    s_pMainCha = nullptr;
    if (CGameApp::IsSoundValid())
        mus_mgr_reset(0);

    // The list holds pointers into the effect array, so it is emptied before that array is
    // destroyed.
    m_ListedEffects.clear();
    m_pTerrain.reset();

    _DestroyArray(m_pShadeArray, m_nShadeCnt);
    _DestroyArray(m_pEffArray, m_nEffCnt);
    _DestroyArray(m_pChaArray, m_nChaCnt);
    _DestroyArray(m_pSceneObjArray, m_nSceneObjCnt);
    // The kind lists hold pool indexes of the objects just destroyed; the
    // next map's objects join them again as they are added.
    for (std::vector<int>& list : m_SceneObjLists)
        list.clear();
    m_ReportedLights.clear();
    _DestroyArray(m_pSceneItemArray, m_nSceneItemCnt);

    m_pFootprints.reset();
    s_pMainCha = nullptr;
    m_pMouseCha = nullptr;
    m_pMouseItem = nullptr;
    // The set is made only in the constructor, so it is emptied but kept for the scene's next map.
    m_pEventSet->Clear();

    // These records are made in _Init, not in _InitScene, so after a clear the transparent
    // capacity stays 0 until _Init runs again.
    m_pTransRecords.reset();
    m_nTransCapacity = m_nTransCount = 0;
    GetSynchroManage().Clear();
    return true;
}

bool CGameScene::_Init()
{
    if (g_pGameApp)
        g_pGameApp->GetCursor3D()->Init(this);
    LG("scene init", "3d cursor init\n");

    Vexlor::g_Render.SetDirectLightDir(g_Config.m_LightDir[0], g_Config.m_LightDir[1], g_Config.m_LightDir[2]);
    Vexlor::g_Render.SetDirectLightColor(g_Config.m_LightColor[0], g_Config.m_LightColor[1],
                                         g_Config.m_LightColor[2], 1.0f);

    m_bShiftDown = false;
    m_pMouseItem = nullptr;
    // Also sets the alive and default mouse flags, whatever state the last stay left them in.
    m_ControlFlag.SetAll();
    GUI::CUIInterface::SwitchMapAll();

    m_pTransRecords = std::make_unique<TransparentRecord[]>(kTransparentCapacity);
    m_nTransCapacity = kTransparentCapacity;
    m_nTransCount = 0;

    g_stBoxMgr.CloseAllBox();
    LG("scene init", "CGameScene::_Init\n");
    return true;
}

// Frees no map or nodes; that is left to _ClearScene.
bool CGameScene::_Clear()
{
    if (g_pGameApp)
        g_pGameApp->GetCursor3D()->Clear();
    // Where the player last clicked belongs to this stay in the scene: it
    // shows neither in the next scene nor for the next character.
    m_TargetMark.Hide();
    LG("scene init", "CGameScene::_Clear\n");
    return true;
}

bool CGameScene::MouseDown(int) { return false; }

bool CGameScene::MouseUp(int) { return false; }

bool CGameScene::MouseMove(int, int) { return false; }

bool CGameScene::MouseDoubleClick(int) { return false; }

bool CGameScene::MouseWheel(int) { return false; }

void CGameScene::OnKeyDown(int) {}

void CGameScene::_Reserved(int) {}

void CGameScene::SetScreen(int, int, bool) {}

void CGameScene::SetMainCha(int poolId)
{
    // GetCha tests only the index range, so the caller must pass the index of a character that is
    // in use.
    CCharacter* cha = GetCha(poolId);
    if (!cha)
        return;
    s_pMainCha = cha;
    CCharacter::ResetReadySkill();
    // Sets the alive flag again, which the death of the previous main character may have cleared.
    m_ControlFlag.SetAll();
}

CCharacter* CGameScene::GetCha(int poolId) const { return NodeAt(m_pChaArray, m_nChaCnt, poolId); }

CSceneObj* CGameScene::GetSceneObj(int poolId) const { return NodeAt(m_pSceneObjArray, m_nSceneObjCnt, poolId); }

CSceneItem* CGameScene::GetSceneItem(int poolId) const
{
    return NodeAt(m_pSceneItemArray, m_nSceneItemCnt, poolId);
}

CEffectObj* CGameScene::GetEffect(int poolId) const { return NodeAt(m_pEffArray, m_nEffCnt, poolId); }

CShadeEff* CGameScene::GetShadeEff(int poolId) const { return NodeAt(m_pShadeArray, m_nShadeCnt, poolId); }

CCharacter* CGameScene::SearchByID(uint32_t worldId) const
{
    return FindValid(m_pChaArray, m_nChaCnt, [worldId](const CCharacter& c) { return c.GetWorldID() == worldId; });
}

CCharacter* CGameScene::SearchByCommID(uint32_t commId) const
{
    return FindValid(m_pChaArray, m_nChaCnt, [commId](const CCharacter& c) { return c.GetCommID() == commId; });
}

CCharacter* CGameScene::SearchByName(const char* commName) const
{
    // strcmp must not be given a null pointer.
    if (!commName)
        return nullptr;
    return FindValid(m_pChaArray, m_nChaCnt,
                     [commName](const CCharacter& c) { return std::strcmp(c.GetCommName(), commName) == 0; });
}

CSceneItem* CGameScene::SearchItemByID(uint32_t worldId) const
{
    return FindValid(m_pSceneItemArray, m_nSceneItemCnt,
                     [worldId](const CSceneItem& item) { return item.GetWorldID() == worldId; });
}

template <class Node>
Node* CGameScene::_PopFree(CFreeNodeStack& stack, const std::unique_ptr<Node[]>& array, int count)
{
    // The downcast holds because each stack is filled from the one array it is paired with here.
    // When the stack has run out, the scan still finds a free node that was never pushed back.
    if (CSceneNode* node = stack.Pop())
        return static_cast<Node*>(node);
    return FirstFree(array, count);
}

CCharacter* CGameScene::GetFreeCha() { return _PopFree(m_ChaStack, m_pChaArray, m_nChaCnt); }

CSceneItem* CGameScene::GetFreeSceneItem() { return _PopFree(m_ItemStack, m_pSceneItemArray, m_nSceneItemCnt); }

CEffectObj* CGameScene::GetFreeEffect() { return _PopFree(m_EffStack, m_pEffArray, m_nEffCnt); }

CShadeEff* CGameScene::GetFreeShadeEff() { return FirstFree(m_pShadeArray, m_nShadeCnt); }

CSceneObj* CGameScene::GetFreeSceneObj(int typeId, int& isNew)
{
    // The first pass looks for a free node of the same type. If free node 0 holds type 3 and free
    // node 2 holds type 7, asking for 7 returns node 2, while asking for 9 falls through to node 0
    // and sets isNew.
    for (int i = 0; m_pSceneObjArray && i < m_nSceneObjCnt; ++i)
        if (!m_pSceneObjArray[i].IsValid() && m_pSceneObjArray[i].GetTypeID() == typeId)
            return &m_pSceneObjArray[i];
    CSceneObj* obj = FirstFree(m_pSceneObjArray, m_nSceneObjCnt);
    // isNew is written only here, so the caller must set it to 0 before the call to tell the two
    // cases apart.
    if (obj)
        isNew = 1;
    return obj;
}
