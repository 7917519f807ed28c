#pragma once
// The kinds of static scene objects a map may place ("scripts/table/sceneobjinfo"):
// ordinary models (some with parts that fade while the mouse points at them),
// lights with and without range, and sound sources. Each kind registers a
// small picture with the engine's texture set while the table loads.
#include "tables/CRecordSetOf.h"

struct CSceneObjInfo : CRawDataInfo {
    enum Type : int32_t { TYPE_NORMAL = 0, TYPE_POINT_LIGHT = 3, TYPE_AMBIENT_LIGHT = 4, TYPE_ENV_SOUND = 6 };
    static constexpr int kListParts = 16;
    static constexpr int kMaxFadeParts = kListParts - 1;
    // The message-table text a record without a row shows as its name.
    static constexpr int kDefaultNameText = 351;

    char szDisplayName[16];
    int32_t nType;
    uint8_t btPointColor[3];
    uint8_t btEnvColor[3];
    int32_t nRange;
    float fLightValue;
    int32_t nAnimCtrlID;
    int32_t nStype;
    int32_t nColumn6;
    int32_t nLightMode;
    int32_t bMainLight;
    int32_t nFlag;
    int32_t bAreaAmbient;
    char szEnvSound[12];
    int32_t nEnvSoundDis;
    int32_t nPhotoTexID;
    int32_t bTint;
    int32_t nFadeObjNum;
    int32_t nFadeObjSeq[kListParts];
    float fFadeMin;

    CSceneObjInfo();
    void RepairImage();
    // Whether the world draws the object with lighting on.
    bool IsLit() const { return bMainLight || nLightMode || bTint; }
};
static_assert(sizeof(CSceneObjInfo) == 268);
TABLE_RECORD_OFFSET(CSceneObjInfo, nType, 124)
TABLE_RECORD_OFFSET(CSceneObjInfo, btEnvColor, 131)
TABLE_RECORD_OFFSET(CSceneObjInfo, nRange, 136)
TABLE_RECORD_OFFSET(CSceneObjInfo, szEnvSound, 172)
TABLE_RECORD_OFFSET(CSceneObjInfo, nFadeObjSeq, 200)
TABLE_RECORD_OFFSET(CSceneObjInfo, fFadeMin, 264)

class CSceneObjSet : public CRecordSetOf<CSceneObjSet, CSceneObjInfo> {
public:
    CSceneObjSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
    void _AfterReadRawDataInfo(CRawDataInfo* pInfo) override;
};

inline CSceneObjInfo* GetSceneObjInfo(int nID) { return CSceneObjSet::Find(nID); }
