#include "ui/CNpcTradeMgr.h"

#include "base/LG.h"
#include "tables/CItemRecordSet.h"

namespace GUI {

void CNpcTradeMgr::ShowTradePage(const stNetNpcTradePage& page, uint32_t npcId)
{
    m_dwNpcID = npcId;
    m_nSelected = kNoPage;
    for (int grid = 0; grid < kGrids; ++grid) {
        std::vector<uint16_t>& items = m_GridItems[static_cast<size_t>(grid)];
        items.clear();
        const stNetNpcTradePage::stPage& goods = page.Page[grid];
        for (int i = 0; i < goods.byCount && i < stNetNpcTradePage::kMaxGoods; ++i) {
            const uint16_t id = goods.Goods[i].wItemID;
            if (!GetItemRecordInfo(id)) {
                LG("error", "msgCNpcTradeMgr::ShowTradePage item index[%d] out of range\n", id);
                continue;
            }
            items.push_back(id);
        }
        if (m_nSelected == kNoPage && !items.empty())
            m_nSelected = grid;
    }
}

} // namespace GUI
