/*
 * Measures the frame time and hands out shared resources by id. A particle file's name is reduced
 * to a key; a known key gives its id at once, a new one is read and appended, so the id is its
 * index in the list. FrameMove must run before the effects each frame, as they read the time it
 * leaves.
 */
#include "engine/CVLResManger.h"

#include "engine/CVLPartCtrl.h"
#include "engine/VLFileRW.h"
#include "engine/VLParticleFile.h"
#include "engine/VLTableSets.h"
#include "platform/GbkText.h"
#include "platform/LogSink.h"
#include "platform/Path.h"


namespace Vexlor {
namespace {

constexpr char kEffectFolder[] = "effect/";

// The name a particle file is known by: lower case, '/' separators, without
// the effect folder in front.
std::string PartKey(const std::string& file)
{
    std::string key = platform::LowerText(platform::ReplaceChar(file, '\\', '/'));
    // sizeof counts the closing zero, so 8 - 1 erases the 7 characters of the folder.
    if (key.rfind(kEffectFolder, 0) == 0)
        key.erase(0, sizeof(kEffectFolder) - 1);
    return key;
}

} // namespace

CVLResManger ResMgr;

CVLResManger::CVLResManger() = default;

// Defined here, where CVLPartCtrl is complete, as the unique_ptr elements need it for deletion.
CVLResManger::~CVLResManger() = default;

void CVLResManger::FrameMove(uint32_t tick)
{
    // Unsigned subtraction survives the tick's wrap: from 0xfffffff0 to 0x10 is 32 ms, 0.032 s.
    m_dailTime = m_haveTick ? float(uint32_t(tick - m_lastTick)) / 1000.0f : 0.0f;
    m_lastTick = tick;
    m_haveTick = true;
}

long CVLResManger::GetPartCtrlID(const char* file)
{
    if (!file || !*file) {
        platform::LogLine("engine", "GetPartCtrlID: no particle file named\n");
        return -1;
    }
    const std::string key = PartKey(file);
    if (!StaysInFolder(key)) {
        platform::LogLine("engine", "GetPartCtrlID: [%s] leaves the effect folder; refused\n", file);
        return -1;
    }
    const auto known = m_partIds.find(key);
    if (known != m_partIds.end())
        return known->second;
    // A failed read stores nothing, so the next request tries the file again.
    return _ReadPartCtrl(key, kEffectFolder + key);
}

CVLPartCtrl* CVLResManger::GetPartCtrlByID(long id)
{
    return id >= 0 && size_t(id) < m_partCtrls.size() ? m_partCtrls[size_t(id)].get() : nullptr;
}

int CVLResManger::LoadResourceEffects(const VLResourceSet& list)
{
    int read = 0;
    list.ForEach([&](const VLResourceInfo& info) {
        if (info.nType != kResourceEffect)
            return;
        const std::string key = PartKey(info.szName);
        if (!StaysInFolder(info.szName)) {
            platform::LogLine("engine", "resource %d: [%s] leaves the game folder; left out\n", info.nID,
                              info.szName.c_str());
            return;
        }
        // A file already read counts too, and the list's path is used as written, without the
        // effect folder put in front.
        if (m_partIds.count(key) || _ReadPartCtrl(key, info.szName) >= 0)
            ++read;
    });
    return read;
}

long CVLResManger::_ReadPartCtrl(const std::string& key, const std::string& path)
{
    VLParticleFile look;
    if (!LoadParticleFile(path, &look))
        return -1;
    const long id = long(m_partCtrls.size());
    m_partCtrls.push_back(std::make_unique<CVLPartCtrl>(key, look));
    m_partIds[key] = id;
    return id;
}

void CVLResManger::RegisterMagicParam(int id, const VLMagicParam& param) { m_magicParams[id] = param; }

const VLMagicParam* CVLResManger::GetMagicParam(int id) const
{
    const auto found = m_magicParams.find(id);
    return found == m_magicParams.end() ? nullptr : &found->second;
}

void CVLResManger::ClearEffects()
{
    // Ids start at 0 again and pointers from GetPartCtrlByID and GetMagicParam dangle, so holders
    // must ask anew. Model files stay.
    m_partCtrls.clear();
    m_partIds.clear();
    m_magicParams.clear();
}

const char* CVLResManger::GetPath(int kind) const { return kind == kPathModel ? "model/" : ""; }

long CVLResManger::RegisterModelFile(int id, const char* path)
{
    if (!path || !platform::PathExists(path))
        return -1;
    m_modelFiles[id] = path;
    return id;
}

const std::string* CVLResManger::GetModelFile(int id) const
{
    const auto it = m_modelFiles.find(id);
    return it == m_modelFiles.end() ? nullptr : &it->second;
}

} // namespace Vexlor
