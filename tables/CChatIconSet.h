#pragma once
// The head icons of players in the social and chat windows
// ("scripts/table/chaticons"): three pictures under "texture/ui/HEAD/", each
// with the icon's position inside it (online, offline and large heads), and
// a text. The icon ID is what the social protocol carries for a player.
#include "tables/CRecordSetOf.h"

struct CChatIconInfo : CRawDataInfo {
    static constexpr int kFileSize = 16;

    char szSmall[kFileSize];
    int32_t nSmallX;
    int32_t nSmallY;
    char szSmallOff[kFileSize];
    int32_t nSmallOffX;
    int32_t nSmallOffY;
    char szBig[kFileSize];
    int32_t nBigX;
    int32_t nBigY;
    char szHint[32];

    CChatIconInfo();
    void RepairImage();
};
static_assert(sizeof(CChatIconInfo) == 212);
TABLE_RECORD_OFFSET(CChatIconInfo, szSmallOff, 132)
TABLE_RECORD_OFFSET(CChatIconInfo, szBig, 156)
TABLE_RECORD_OFFSET(CChatIconInfo, szHint, 180)

class CChatIconSet : public CRecordSetOf<CChatIconSet, CChatIconInfo> {
public:
    CChatIconSet(int nIDStart, int nIDCnt) : CRecordSetOf(nIDStart, nIDCnt) {}

protected:
    bool _ReadRawDataInfo(CRawDataInfo* pInfo, CRawColumns& cols) override;
};

inline CChatIconInfo* GetChatIconInfo(int nIconID) { return CChatIconSet::Find(nIconID); }
