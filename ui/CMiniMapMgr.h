#pragma once
// The small map in the corner and the large map over the screen.
//
// FIXME: the map windows are not built yet. Until they are, the large map
// is never shown.
class CMiniMapMgr {
public:
    bool IsBigmapShow() const { return false; }
};

inline CMiniMapMgr g_stMiniMapMgr;
