#pragma once
// The visible body of a character: the engine's animated character with the
// game's rules on top. It knows how a character type is put together from
// model files (kind 1: a skeleton and its body parts; kind 2: a ship of
// eight parts; kind 3: an object of four parts), which model file an item
// gives each body type, which lit textures a part gets, which engine pose
// plays for a game pose (by the weapons in the hands), which items hang on
// which dummy, and how the model is drawn in the world, inside a GUI
// control and in a preview viewport.
//
// CCharacter derives from it; the GUI's 3D preview owns models of its own.
#include "engine/VLCharacter.h"
#include "engine/VLD3DTypes.h"

#include <cstdint>
#include <memory>

class CSceneItem;
struct CChaRecord;

// Model files of a character assembled from files of its own: name 0 the
// skeleton, names 1..8 the parts (empty: no part).
struct ModelFileSet {
    static constexpr int kNames = 11;
    static constexpr int kNameSize = 64;

    char szName[kNames][kNameSize];

    ModelFileSet() { Clear(); }
    void Clear();
};

// The files of a skeleton model of the record: its skeleton, then the part
// file of each of its five part ids that is not 0.
ModelFileSet SkeletonModelFiles(const CChaRecord& record);

class CCharacterModel : public Vexlor::VLCharacter {
public:
    enum ModelKind { kNoModel = 0, kSkeletonModel = 1, kShipModel = 2, kObjectModel = 3 };
    static constexpr int kDummies = 24;
    static constexpr int kParts = Vexlor::VLCharacter::kParts;
    // A ship and a file set name eight parts.
    static constexpr int kNamedParts = 8;
    // The vertex shaders of the two vertex kinds of a part.
    static constexpr uint32_t kShaderKind1 = 264;
    static constexpr uint32_t kShaderKind2 = 265;

    CCharacterModel();
    ~CCharacterModel() override;

    virtual bool LoadBoneFiles(const ModelFileSet& files);
    virtual bool LoadCha(int typeValue, int boneId, const int16_t parts[5]);
    virtual bool EquipItem(int itemId);
    // The item's model for this model's body type into the part.
    virtual bool LoadPart(int part, int itemId);
    virtual bool LoadPartFile(int part, const char* file);
    // The whole model of a character type, its poses, and pose 1 playing.
    virtual bool LoadChaByType(int typeId);
    // The part file "%010d.lgo" of the id.
    virtual bool LoadPartByID(int part, int id);
    virtual bool _LoadPartFile(int part, const char* file);
    virtual bool DestroyPart(int part);
    virtual bool LoadShipParts(int typeId, const int ids[kNamedParts]);
    virtual bool LoadShipByItem(int typeValue, int value, const int16_t ids[3]);
    virtual bool LoadObjByItem(int typeValue, const int16_t ids[3]);

    // The type's poses from the action table, unless the pose controller
    // already holds some.
    bool LoadPose(int typeId);
    void Destroy();

    // time: the pose's length in milliseconds (below 1: the frame rate's
    // own speed).
    void PlayPose(int pose, uint32_t playType, int time, int frameRate, int blend, int blendFrames);
    // The engine pose for a game pose, by the items in the hands; -1 when
    // the pose is unknown. Records the pose as the current one.
    int MapPose(int pose);
    int GetCurPose() const { return m_nCurPose; }
    const Vexlor::lwPoseInfo* GetPoseInfo(int pose);
    // The frames the game pose spans in the model (end - start + 1), 0 when
    // the model has no such pose; the current pose stays as it is.
    int GetPoseFrameCount(int pose);
    Vexlor::lwPoseCtrl* GetPoseCtrl();
    int GetCurPoseKeyNum();
    float GetPoseVelocity();
    void SetPoseVelocity(float velocity);
    void PlayPoseInfo(const Vexlor::lwPlayPoseInfo& info);
    // Given to the engine again whenever the poses are loaded again.
    void SetPoseKeyFrameProc(Vexlor::lwPoseKeyFrameProc proc, void* data);

    bool LinkItem(int linkDummy, CSceneItem* item, void* data, int itemDummy);
    struct LinkInfo {
        CSceneItem* item = nullptr;
        int itemDummy = -1;
        void* data = nullptr;
    };
    bool AttachItemToLink(int linkDummy, const LinkInfo& info);
    CSceneItem* DetachLink(int linkDummy);
    CSceneItem* DetachItem(CSceneItem* item);
    CSceneItem* GetDummyItem(int dummy) const;
    // 0 on success, negative when the model has no such dummy. part -1
    // lets a ship's dummy choose its part.
    long GetDummyRunTimeMatrix(D3DXMATRIX* out, int dummy, int part);
    static int GetShipDummyPart(int dummy);

    // The highlight colour; it holds until the model is next drawn.
    void SetColor(uint8_t r, uint8_t g, uint8_t b);
    bool IsHighlightThisFrame() const { return m_bHighlightThisFrame; }
    void GetColor(uint8_t* r, uint8_t* g, uint8_t* b) const;
    void SetAmbient(uint8_t r, uint8_t g, uint8_t b);
    void SetOpaque(float opacity);
    bool SetRotAnim(bool on);
    void SetIsShowRot(bool show) { SetRotAnim(show); }
    bool GetIsShowRot() const { return m_bRotAnimOn; }
    bool ApplyLitTexture(int part, int litIndex);
    // The vertex shader a part's lit texture chose; 0 without one.
    uint32_t GetPartShader(int part) const;

    void FrameMove();
    void Render();
    bool IsCulled();
    // Draws into a GUI control at the screen point, through the GUI's view.
    void RenderForUI(int x, int y);
    // Draws where the model stands, into a viewport the caller set up.
    void RenderForPreview();
    void SetUIScale(float scale) { m_fUIScale = scale; }
    void SetUIYaw(int degrees) { m_nUIYaw = degrees; }
    void SetUIRoll(int degrees) { m_nUIRoll = degrees; }
    void SetUIColor(uint8_t r, uint8_t g, uint8_t b);

    int GetModelKind() const { return m_nModelKind; }
    int GetTypeValue() const { return m_nTypeValue; }
    int GetBoneID() const { return m_nBoneID; }
    int GetPartID(int part) const { return _IsPart(part) ? m_nPartID[part] : 0; }
    int GetPoseLoadedFor() const { return m_nPoseLoadedFor; }
    const D3DMATERIAL8& GetMaterial() const { return m_Material; }

private:
    class RotAnim;

    static bool _IsPart(int part) { return part >= 0 && part < kParts; }
    bool _LoadItemModel(int part, const char* model);
    bool _LoadShipExtras(int part, int itemId);
    void _ReloadPosesAfterPart(int part);
    void _ApplyMaterial();
    void _PlayEnginePose(int enginePose, uint32_t playType, float velocity, int blend, int blendFrames);
    bool _IsPosePart(int part) const;
    bool _PartOutsideView(int part);
    void _SetUpForPreview();

    int m_nModelKind = kNoModel;
    CSceneItem* m_pDummyItem[kDummies] = {};
    float m_fUIScale = 20.0f;
    int m_nUIYaw = 0;
    int m_nUIRoll = 0;
    uint8_t m_btUIColor[3] = {255, 255, 255};
    int m_nTypeValue = 0;
    int m_nBoneID = 0;
    int m_nPartID[kParts] = {};
    const char* m_pszPartName[kParts] = {};
    uint32_t m_dwPartShader[kParts] = {};
    int m_nEnginePose = -1;
    int m_nCurPose = 0;
    int m_nPoseLoadedFor = -1;
    D3DMATERIAL8 m_Material;
    Vexlor::lwPoseKeyFrameProc m_pfnKeyFrameProc = nullptr;
    void* m_pKeyFrameData = nullptr;
    bool m_bHighlightThisFrame = false;
    bool m_bRotAnimOn = false;
    std::unique_ptr<RotAnim> m_pRotAnim;
    uint8_t m_btHighlight[3] = {255, 255, 255};
};
