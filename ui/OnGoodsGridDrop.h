#pragma once
// The drop veto shared by the item grids: no grid takes a dropped command
// itself. The pair of controls (what is dragged, where it is dropped)
// decides which window's operation runs; that operation asks for an amount
// where needed and sends a request, and the grids change only when the
// server answers.
namespace GUI {

class CCommandObj;
class CGoodsGrid;

// Always refuses; runs the route of the pair of the running drag and the
// target grid. Nothing runs without a main character or a scene.
void OnGoodsGridDrop(CGoodsGrid* pSender, CCommandObj* pCommand, int nIndex, bool& accept);

} // namespace GUI
