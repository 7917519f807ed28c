#pragma once
// The player's own booth and the booths of others.
//
// FIXME: the booth window comes with the booth's issue. Until then setting
// up a booth only keeps the number of rows asked for.
#include "ui/CUIInterface.h"

#include <cstdint>

namespace GUI {

class CGoodsGrid;

class CBoothMgr : public CUIInterface {
public:
    // grdBoothItem, the stall's grid; null until the booth window exists.
    CGoodsGrid* GetGoodsGrid() const { return m_pGoodsGrid; }
    void SetupBooth(int rows) { m_nSetupRows = rows; }
    int GetSetupRows() const { return m_nSetupRows; }
    // FIXME: the booth windows come with the booth's issue; until then
    // closing the windows of an owner's booth only keeps the owner.
    void CloseByOwner(uint32_t worldId) { m_dwClosedOwner = worldId; }
    uint32_t GetClosedOwner() const { return m_dwClosedOwner; }

private:
    int m_nSetupRows = 0;
    uint32_t m_dwClosedOwner = 0;
    CGoodsGrid* m_pGoodsGrid = nullptr;
};

} // namespace GUI

extern GUI::CBoothMgr g_stBoothMgr;
