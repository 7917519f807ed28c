#pragma once
// The drop veto shared by the item grids: no grid takes a dropped command
// itself; the pair of controls decides which window's request runs.
//
// FIXME: the routes between the item windows come with the item dragging
// issue; until then every drop is only refused.
namespace GUI {

class CCommandObj;
class CGoodsGrid;

void OnGoodsGridDrop(CGoodsGrid* pSender, CCommandObj* pCommand, int nIndex, bool& accept);

} // namespace GUI
