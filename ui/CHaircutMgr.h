#pragma once
// The barber window frmHead: the player steps through the hair styles of the
// own character type and each style's colours on a turning preview of the
// own character, sees the price and the four items the haircut takes from
// the bag, and confirms or cancels. The server opens the window and answers
// the request.
#include "ui/CUIInterface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCharacter;
struct CHairRecord;

namespace GUI {

class C3DCompent;
class CCompent;
class CGuiData;
class CLabel;
class COneCommand;

// One style: the hair records sharing one name, its colours in table order.
// The records are the table's.
class CHairStyle {
public:
    explicit CHairStyle(CHairRecord* first);

    const std::string& GetName() const { return m_strName; }
    int GetCount() const { return static_cast<int>(m_Records.size()); }
    // Takes an index below GetCount.
    CHairRecord* GetRecord(int index) const { return m_Records[static_cast<size_t>(index)]; }
    void Add(CHairRecord* record) { m_Records.push_back(record); }

private:
    std::string m_strName;
    std::vector<CHairRecord*> m_Records;
};

// The styles offered to one character type, in load order.
class CHairStyleList {
public:
    // False for a type outside 1..4; the list is emptied first.
    bool Load(int chaType);
    // Joins the first style of the record's name, or starts a new one.
    void Add(CHairRecord* record);
    void Clear() { m_Styles.clear(); }
    int GetCount() const { return static_cast<int>(m_Styles.size()); }
    // Takes an index below GetCount.
    CHairStyle* GetStyle(int index) const { return m_Styles[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<CHairStyle>> m_Styles;
};

class CHaircutMgr : public CUIInterface {
public:
    static constexpr int kPaySlots = 4;
    static constexpr int kRotateStep = 15;
    // A payment the bag cannot give.
    static constexpr int kNoCell = -1;

    bool Init() override;
    void End() override;
    // Dismisses the window, which runs the cancel.
    void CloseForm() override;
    // The scene dropped its characters: the preview is gone.
    void SwitchMap() override { m_pPreview = nullptr; }

    // The server opened the barber: the styles of the human's type, a
    // preview of it, and the first style's first colour.
    void ShowHaircut();

    CForm* GetForm() const { return m_pForm; }
    CCharacter* GetPreview() const { return m_pPreview; }
    int GetYaw() const { return m_nYaw; }
    int GetStyleIndex() const { return m_nStyleIndex; }
    int GetColorIndex() const { return m_nColorIndex; }
    int GetHairID() const { return m_nHairID; }
    int GetPayCell(int slot) const { return m_PayCells[static_cast<size_t>(slot)]; }
    const CHairStyleList& GetStyles() const { return m_Styles; }

    void _SelectHair(int style, int color);
    void _ChangeColor(int step);
    void _ChangeStyle(int step);
    void _Rotate(int step);
    void _RenderPreview(int x, int y);

private:
    void _ShowRecord(const CHairRecord& record);
    void _FillPayment(int slot, int itemId, int count);
    static void _SetBagValid();
    static void _evtAnswer(CCompent* pSender, int nMsgType, int x, int y, uint32_t dwKey);
    static void _evtCancel(CForm* pForm, bool& cancel);
    static void _evtStep(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _evtTurn(CGuiData* pSender);
    static void _evtTurnClick(CGuiData* pSender, int x, int y, uint32_t dwKey);
    static void _evtRender(C3DCompent* pSender, int x, int y);

    CForm* m_pForm = nullptr;
    std::array<COneCommand*, kPaySlots> m_PaySlots{};
    CLabel* m_pLabColor = nullptr;
    CLabel* m_pLabHair = nullptr;
    CLabel* m_pLabMoney = nullptr;
    CCharacter* m_pPreview = nullptr;
    int m_nYaw = 0;
    CHairStyleList m_Styles;
    int m_nStyleIndex = 0;
    int m_nColorIndex = 0;
    int16_t m_nHairID = 0;
    std::array<int, kPaySlots> m_PayCells{};
};

} // namespace GUI

extern GUI::CHaircutMgr g_stHaircutMgr;
