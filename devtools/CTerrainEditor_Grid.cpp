// The grid view: a small box on every half-metre cell within ten metres of
// the shown centre, red where the cell is blocked.
#include "devtools/CTerrainEditor.h"

#include "engine/VLMap.h"
#include "world/CHelperBox.h"

#include <algorithm>

namespace {

constexpr int kGridCells = 40;
constexpr float kGridStep = 0.5f;
constexpr float kFirstCell = 0.25f;

// The first cell centre of the view on one axis.
float GridStart(float centre) { return std::max(static_cast<float>(static_cast<int>(centre) - 10) + kFirstCell, kFirstCell); }

} // namespace

void CTerrainEditor::RenderGridView()
{
    Vexlor::VLMap* map = GetMap();
    if (!map)
        return;
    CHelperBox& box = g_MarkerBox;
    box.SetIsShow(true);
    box.SetIsWireframe(1);
    box.SetShowLine(true);
    box.SetShowFace(true);
    box.SetColor(0xff00ffff);
    box.SetScale(1.0f, 1.0f, 1.0f);
    const float startX = GridStart(map->GetShowCenterX());
    float y = GridStart(map->GetShowCenterY());
    for (int row = 0; row < kGridCells; ++row, y += kGridStep) {
        float x = startX;
        for (int column = 0; column < kGridCells; ++column, x += kGridStep) {
            const int gx = static_cast<int>(x / kGridStep);
            const int gy = static_cast<int>(y / kGridStep);
            if (map->IsGridBlock(gx, gy)) {
                box.SetIsWireframe(0);
                box.SetShowLine(true);
                box.SetColor(0xff0000ff);
                box.SetShowFace(true);
                box.SetColor(0xffff0000);
            }
            box.SetPos(x, y, map->GetGridHeight(gx, gy) - 0.4f);
            box.Render();
        }
    }
    box.SetColor(0xff00ff00);
}
