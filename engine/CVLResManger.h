#pragma once
// The engine's resource manager as the program calls it each frame: it
// measures the frame time that effects and animations advance by, and it
// keeps the effects' resources:
//
// - Particle controls, one per particle file (VLParticleFile.h), numbered in
//   the order they were read. The resource list's effects (type 2) are read
//   by LoadResourceEffects; any other file is read from the folder "effect/"
//   the first time it is asked for by name. Names compare without letter
//   case, with '\' as '/', and without a leading "effect/", so
//   "effect\Spark.par" and "spark.par" name one file.
// - The single effects' records, which the game's table load registers: a
//   magic control (CMagicCtrl) is made from the record of its magic id.
//
// Main thread only.
#include "engine/lwPrimitive.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vexlor {

class CVLPartCtrl;
class VLResourceSet;

// A single effect: its particle file, its flight behaviour (the render
// index the game's flight table is read with), its speed in metres per
// second, its play time in seconds (0: until stopped) and its scale.
struct VLMagicParam {
    std::string file;
    int renderIdx = 0;
    float vel = 0.0f;
    float playTime = 0.0f;
    float scale = 1.0f;
};

class CVLResManger {
public:
    static constexpr int kResourceEffect = 2;

    CVLResManger();
    ~CVLResManger();
    CVLResManger(const CVLResManger&) = delete;
    CVLResManger& operator=(const CVLResManger&) = delete;

    // The first call after start measures 0; later ones the time since the
    // previous call (ticks compared by unsigned difference).
    void FrameMove(uint32_t tick);
    // Effects change no drawing state of the software screen, so there is
    // nothing to restore after them.
    void RestoreEffect() {}
    // The effects of the software screen draw themselves, so the pass that
    // prepares them has nothing to do.
    void Render() {}
    // The callback the transparent pass calls for every see-through box
    // queued while it is set (lwSetTransparentProc).
    void SetTransparentProc(lwTransparentProc proc, void* param) { lwSetTransparentProc(proc, param); }
    // The last frame's time in seconds.
    float GetDailTime() const { return m_dailTime; }

    // The id of the file's particle control, reading the file when it is
    // new; negative, with the reader's log line, when it cannot be read.
    long GetPartCtrlID(const char* file);
    // Null for an id no control has.
    CVLPartCtrl* GetPartCtrlByID(long id);
    // Reads every effect of the list; a file that cannot be read is logged
    // and left out. The number read.
    int LoadResourceEffects(const VLResourceSet& list);

    // A later record of the same id replaces the earlier one.
    void RegisterMagicParam(int id, const VLMagicParam& param);
    // Null for an id without record.
    const VLMagicParam* GetMagicParam(int id) const;

    // Forgets every particle control and single-effect record.
    void ClearEffects();

    // The folder of a kind of resource: kind 9 holds the scene objects'
    // models; any other kind gives "".
    static constexpr int kPathModel = 9;
    const char* GetPath(int kind) const;
    // Keeps the model file of a scene-object id (a later file of the same
    // id replaces the earlier one): the id when the file exists, else -1
    // and nothing kept.
    long RegisterModelFile(int id, const char* path);
    // The file kept for the id; null for none.
    const std::string* GetModelFile(int id) const;

private:
    long _ReadPartCtrl(const std::string& key, const std::string& path);

    uint32_t m_lastTick = 0;
    bool m_haveTick = false;
    float m_dailTime = 0.0f;
    std::vector<std::unique_ptr<CVLPartCtrl>> m_partCtrls;
    std::map<std::string, long> m_partIds;
    std::map<int, VLMagicParam> m_magicParams;
    std::map<int, std::string> m_modelFiles;
};

extern CVLResManger ResMgr;

} // namespace Vexlor
