#pragma once
// What the benchmarks of effects over the sample harbour share: a scratch
// folder of sample data they run in, the one sample splash effect in the
// effect table, and a looping splash started at a point.
#include "../engine/BenchSupport.h"
#include "../engine/ScratchFolder.h"

#include "base/GameConfig.h"
#include "base/LG.h"
#include "engine/CVLResManger.h"
#include "scene/CScript.h"
#include "tables/CMagicSet.h"
#include "world/CEffectObj.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include <unistd.h>

namespace worldbench {

constexpr int kSplash = 3000;

// A scratch folder (the working folder) with the named sample folders
// copied in and the script tables open, and the harbour opened on the app.
// All of it is undone when it goes.
class HarbourFolder {
public:
    HarbourFolder(const char* name, std::initializer_list<const char*> samples) : m_folder(name, samples)
    {
        std::filesystem::create_directories("scripts/table");
        LG_Enable(false);
        CScript::InitTable();
        m_ok = enginebench::OpenHarbour(m_app, m_map, name);
    }
    ~HarbourFolder()
    {
        Vexlor::ResMgr.ClearEffects();
        CScript::ClearTable();
        LG_Enable(true);
    }
    HarbourFolder(const HarbourFolder&) = delete;
    HarbourFolder& operator=(const HarbourFolder&) = delete;

    bool IsOpen() const { return m_ok; }
    Vexlor::VLGameApp& App() { return m_app; }

private:
    benchsupport::ScratchFolder m_folder;
    Vexlor::VLGameApp m_app;
    Vexlor::VLMap m_map;
    bool m_ok = false;
};

// The effect table with the splash alone, read from its text.
inline std::unique_ptr<CMagicSet> LoadSplashTable()
{
    std::FILE* table = std::fopen("scripts/table/sceneffectinfo.txt", "w");
    if (!table)
        return nullptr;
    std::fputs("3000\tsplash.par\tSplash\tsplash\t0\t0\t-1\t-1\t0\t1\t0\t0\n", table);
    std::fclose(table);
    g_bBinaryTable = false;
    auto magics = std::make_unique<CMagicSet>(0, 4000);
    return magics->LoadRawDataInfo("scripts/table/sceneffectinfo", false) ? std::move(magics) : nullptr;
}

// A splash looping at the point; false when it did not load.
inline bool StartSplash(CEffectObj* effect, const D3DXVECTOR3& point)
{
    const bool ok = effect->CreateEffect(kSplash);
    effect->SetLoop(true);
    effect->Emission(-1, &point, nullptr);
    effect->SetValid(true);
    return ok;
}

} // namespace worldbench
