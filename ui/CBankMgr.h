#pragma once
// The player's storage at an NPC: frmNPCstorage beside the bag. The server
// opens it and fills grdNPCstorage with its bag messages of kind 1; moves
// between bag and storage and inside the storage are bank requests
// (character action 26), and every close of the window tells the server
// (action 27). No grid changes before the server answers.
#include "ui/CUIInterface.h"

#include <cstdint>

namespace GUI {

class CCommandObj;
class CCompent;
class CGoodsGrid;
class CLabel;
struct stNumberBox;

class CBankMgr : public CUIInterface {
public:
    // The bank request written after the action kind 26.
    struct stBankReq {
        uint8_t chSrcType = 0;
        int16_t sSrcGrid = 0;
        // 0 is the whole stack, for a move inside the storage.
        int16_t sSrcNum = 0;
        uint8_t chTarType = 0;
        int16_t sTarGrid = 0;
    };
    enum eBankPlace : uint8_t { kPlaceBag = 0, kPlaceBank = 1 };

    bool Init() override;
    // The form is gone with the GUI after the end.
    void End() override;
    // Closes the storage (which tells the server) and the bag.
    void CloseForm() override;

    // grdNPCstorage, which the bag message of kind 1 also fills.
    CGoodsGrid* GetGoodsGrid() const { return m_pGoodsGrid; }
    // A window built in code (without the UI scripts) hands its own grid.
    void SetGoodsGrid(CGoodsGrid* grid) { m_pGoodsGrid = grid; }
    CForm* GetForm() const { return m_pForm; }

    // Opens the storage window with the bag at its right; the server's
    // whole bank update asks for it.
    void ShowBank();

    // The bag's command dropped on a storage cell, and a stored command
    // dropped on a bag cell; a stack asks how many.
    void _PutIn(CGoodsGrid* bag, CGoodsGrid* bank, int cell, CCommandObj* command);
    void _TakeOut(CGoodsGrid* bank, CGoodsGrid* bag, int cell, CCommandObj* command);

    const stBankReq& GetRequest() const { return m_Req; }

private:
    void _Move(uint8_t from, CGoodsGrid* source, uint8_t to, int cell, CCommandObj* command, int askText);
    void _Send() const;
    static void _evtAmount(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtMoveInside(CGoodsGrid* pSender, int nTarget, int nSource, bool& accept);
    static void _evtBeforeClose(CForm* pForm, bool& cancel);

    stNumberBox* m_pNumberBox = nullptr;
    stBankReq m_Req{};
    CForm* m_pForm = nullptr;
    CGoodsGrid* m_pGoodsGrid = nullptr;
    CLabel* m_pOwnerName = nullptr;
};

} // namespace GUI

extern GUI::CBankMgr g_stBankMgr;
