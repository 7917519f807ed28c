#pragma once
// The test gate's bags: the player's bag and equipment, the bag lock, the
// cargo of the player's boats and the server's yes/no question.
//
// The gate answers the client's item requests (action kinds 9 to 14 of
// command 6) by changing the owner's bag and sending the changed cells back
// as a bag update (508 kind 6), and the equipment as a look (508 kind 5)
// when a piece goes on or off. A lock request (31) is answered with the
// lock state (553, locked); an unlock (32) with 553, open when it carries
// the account's second-password digest, else still as it was. Every other
// action goes to the handler of 6 installed before. A question (544)
// waits for its answer (24), which the gate keeps.
#include "tools/gate/Gate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace gixgate {

struct GateItem {
    int16_t id = 0;
    int16_t num = 0;
    // A ship licence carries three parameter words in a bag update.
    bool licence = false;
};

class GateBag {
public:
    static constexpr int kEquipSlots = 10;
    static constexpr int kDefaultCells = 24;

    // Installs the gate's handlers of 6, 24, 31 and 32; they share the bag,
    // which lives as long as the gate or the caller keeps it.
    static std::shared_ptr<GateBag> Install(Gate& gate);
    explicit GateBag(Gate& gate) : m_gate(gate) {}
    GateBag(const GateBag&) = delete;
    GateBag& operator=(const GateBag&) = delete;

    // The player's human character: its bag, equipment and look type.
    void SetHuman(uint32_t worldId, int16_t typeId);
    // A boat of the player with a cargo hold of that many cells.
    void AddBoat(uint32_t worldId, int cells);
    void SetItem(uint32_t owner, int cell, GateItem item);
    void SetEquip(int slot, int16_t itemId);
    // The equipment slot an item goes to when it is used from the bag; an
    // item without one is used up, one at a time.
    void SetWearSlot(int16_t itemId, int slot);

    GateItem Item(uint32_t owner, int cell);
    int16_t Equip(int slot);
    bool IsLocked();

    // The whole bag or hold of the owner (type 0), and the human's look.
    GateMessage BagMessage(uint32_t owner);
    // The cells kept under the store's id as the human's whole storage (26).
    GateMessage BankMessage(uint32_t store);
    GateMessage LookMessage();
    // The item goes into the owner's first free cell: the bag update of
    // that cell, of that type (6 a pick-up); nothing without a free cell.
    std::optional<GateMessage> Gain(uint32_t owner, GateItem item, uint8_t type);
    // Sends the question (544) and waits for nothing: the answer is kept.
    bool Ask(const std::string& name, uint32_t value);
    // The answer to the last question: 1 yes, 0 no; nothing before one.
    std::optional<uint8_t> Answer();

private:
    using Cells = std::vector<GateItem>;

    // Nothing for a kind or an owner the bag does not answer.
    std::optional<std::vector<GateMessage>> _OnAction(GatePacket& packet);
    // Under the lock; each returns the replies of its kind.
    std::vector<GateMessage> _Throw(uint32_t owner, GatePacket& packet);
    std::vector<GateMessage> _Unfix(GatePacket& packet);
    std::vector<GateMessage> _Use(GatePacket& packet);
    std::vector<GateMessage> _Move(uint32_t owner, GatePacket& packet);
    std::vector<GateMessage> _Discard(uint32_t owner, GatePacket& packet);
    std::vector<GateMessage> _Info(GatePacket& packet);
    // The cells of the owner under the id of `to` when it is given.
    GateMessage _BagUpdate(uint32_t owner, uint8_t type, const std::vector<int>& cells, uint8_t result,
                           uint32_t to = 0);
    GateMessage _Look();
    Cells* _CellsOf(uint32_t owner);
    int _FreeCell(const Cells& cells);

    Gate& m_gate;
    std::mutex m_lock;
    uint32_t m_human = 0;
    int16_t m_typeId = 1;
    std::map<uint32_t, Cells> m_bags;
    int16_t m_equip[kEquipSlots] = {};
    std::map<int16_t, int> m_wearSlots;
    bool m_locked = false;
    bool m_questionOpen = false;
    std::optional<uint8_t> m_answer;
    uint32_t m_serial = 0;
};

} // namespace gixgate
