#pragma once
// The in-game terrain editor of the developer tools, one for the process
// (g_TerrainEditor). The map editor panel switches it on and off.
class CTerrainEditor {
public:
    void SetEnable(bool enable) { m_bEnable = enable; }
    bool IsEnable() const { return m_bEnable; }

private:
    bool m_bEnable = false;
};

inline CTerrainEditor g_TerrainEditor;
