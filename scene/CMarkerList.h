#pragma once
// The debug boxes on the terrain that show where the client and the server
// think a character walks: green at the end of a path the client computed,
// red at each point the server sent (labelled with its position), black at
// the server's last point. The application owns one list for the whole
// process; it starts off, and Ctrl+L switches it.
#include "engine/VLMath.h"

#include <cstdint>
#include <deque>

class CMarkerList {
public:
    static constexpr int kDefaultMaxCount = 10;
    // Only markers of this colour carry their position as a label.
    static constexpr uint32_t kLabelledColour = 0xffff0000;

    struct Marker {
        uint32_t dwColor;
        D3DXVECTOR3 vPos;  // metres
    };

    ~CMarkerList() { Clear(); }

    // x, y in centimetres, the height above the ground in metres. While
    // the list holds more than the maximum count, the oldest goes first, so
    // it holds up to the maximum + 1. Nothing while the list is off.
    void AddMarker(int x, int y, uint32_t colour, float height);
    const std::deque<Marker>& GetMarkers() const { return m_Markers; }
    void Clear() { m_Markers.clear(); }
    void SetMaxCount(int count) { m_nMaxCount = count; }
    int GetMaxCount() const { return m_nMaxCount; }
    void SetIsShow(bool show) { m_bEnabled = show; }
    bool IsShow() const { return m_bEnabled; }

    // Draws the markers, oldest first, with the marker box.
    void Render();

    // The marker box lets go of its device buffers before a device reset
    // and is made again, in the markers' look, after it.
    void OnLostDevice();
    void OnResetDevice();

private:
    std::deque<Marker> m_Markers;
    int m_nMaxCount = kDefaultMaxCount;
    bool m_bEnabled = false;
};
