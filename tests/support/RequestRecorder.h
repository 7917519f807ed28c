#pragma once
// The character action requests the states make, kept by a request sender
// of the test's own on a network interface of the test's own: nothing is
// sent and nothing is answered, so a test answers the states itself.
#include "net/ActionParams.h"
#include "net/CProCirculate.h"
#include "net/NetIF.h"
#include "world/stNetMoveInfo.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

struct ActionRequestRecord {
    int nBeginCount = 0;
    int nEndCount = 0;
    int nKind = 0;
    // A copy of the last move block (kind 1).
    stNetMoveInfo stMove{};
    // A copy of the last skill block (kind 2).
    stNetSkillInfo stSkill{};
    // The bytes of the last block of another kind the states send.
    std::vector<uint8_t> lastBlock;
    template <class Block>
    Block Last() const
    {
        Block block{};
        if (lastBlock.size() == sizeof(Block))
            std::memcpy(&block, lastBlock.data(), sizeof(Block));
        return block;
    }
};

// The size of the block of the kinds the other action states send; 0 for
// the rest.
inline size_t OtherBlockSize(int kind)
{
    switch (kind) {
    case kActionLook: return sizeof(stNetLookChange);
    case kActionPick: return sizeof(stNetItemPick);
    case kActionUnfix: return sizeof(stNetItemUnfix);
    case kActionUseItem: return sizeof(stNetUseItem);
    case kActionLean: return sizeof(stNetLean);
    case kActionEvent: return sizeof(stNetActivateEvent);
    case kActionFace:
    case kActionSkillPos: return sizeof(stNetFace);
    case kActionTemp: return sizeof(stNetTemp);
    default: return 0;
    }
}

class RequestRecorder {
public:
    RequestRecorder()
    {
        auto sender = std::make_unique<Sender>(&m_net, &m_record);
        m_net.SetCurSender(std::move(sender));
    }
    const ActionRequestRecord& Get() const { return m_record; }
    // From now on the program's offline sender answers the states.
    void UseOfflineSender() { m_net.SetCurSender(std::make_unique<CProCirculateCC>(&m_net)); }
    // From now on the program's online sender builds the requests; with no
    // connection they are logged and not sent.
    void UseOnlineSender() { m_net.SetCurSender(std::make_unique<CProCirculateCS>(&m_net)); }
    NetIF& GetNet() { return m_net; }

private:
    class Sender : public CProCirculate {
    public:
        Sender(NetIF* owner, ActionRequestRecord* record) : CProCirculate(owner), m_pRecord(record) {}
        void BeginAction(CCharacter*, int kind, void* param, CActionState*) override
        {
            ++m_pRecord->nBeginCount;
            m_pRecord->nKind = kind;
            if (kind == 1 && param)
                m_pRecord->stMove = *static_cast<const stNetMoveInfo*>(param);
            if (kind == kActionSkill && param)
                m_pRecord->stSkill = *static_cast<const stNetSkillInfo*>(param);
            if (const size_t size = param ? OtherBlockSize(kind) : 0) {
                const auto* bytes = static_cast<const uint8_t*>(param);
                m_pRecord->lastBlock.assign(bytes, bytes + size);
            }
        }
        void EndAction(CActionState*) override { ++m_pRecord->nEndCount; }

    private:
        ActionRequestRecord* m_pRecord;
    };

    NetIF m_net;
    ActionRequestRecord m_record;
};
