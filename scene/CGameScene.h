#pragma once
// The base of the game's scenes. So far a scene keeps the descriptor it was
// built from and holds its script handle; it has nothing to update or draw.
#include "app/AppScene.h"
#include "scene/CScript.h"

#include <string>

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

class CGameScene : public CScript, public CAppScene {
public:
    explicit CGameScene(const SceneDesc& desc) : m_SceneDesc(desc) {}

    const SceneDesc& GetSceneDesc() const { return m_SceneDesc; }

    void FrameMove(uint32_t) override {}
    void Render() override {}

private:
    SceneDesc m_SceneDesc;
};
