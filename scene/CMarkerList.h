#pragma once
// The debug boxes on the terrain that show where the client and the server
// think a character walks.
//
// FIXME: the marker list is not built yet. Until it is, it keeps the markers
// it is given and draws nothing.
#include <cstdint>
#include <vector>

class CMarkerList {
public:
    struct Marker {
        int x;
        int y;
        uint32_t dwColor;
        float fHeight;
    };

    // x, y in centimetres, the height above the ground in metres.
    void AddMarker(int x, int y, uint32_t colour, float height) { m_Markers.push_back({x, y, colour, height}); }
    const std::vector<Marker>& GetMarkers() const { return m_Markers; }
    void Clear() { m_Markers.clear(); }

private:
    std::vector<Marker> m_Markers;
};
