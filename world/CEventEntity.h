#pragma once
// One map event (a portal, a chest, a sign) bound to the character or item
// the server attached it to. The event shows its name above its node,
// triggers when the main character comes within its range (again at the
// earliest 10000 ms later) or walks up to it after a click, and then plays
// its effect and sound and sends its request. Entities belong to the
// scene's CEventEntitySet and are reused, never freed while the scene lives.
#include <cstdint>
#include <string>

class CCharacter;
class CGameScene;
class CSceneNode;
struct CEventRecord;

class CEventEntity {
public:
    // How long a triggered event waits before it may trigger by distance
    // again.
    static constexpr uint32_t kRearmMs = 10000;

    explicit CEventEntity(CGameScene* scene);
    ~CEventEntity();
    CEventEntity(const CEventEntity&) = delete;
    CEventEntity& operator=(const CEventEntity&) = delete;

    // Not valid, no record, no node, enabled, armed.
    void Reset();
    bool IsValid() const { return m_bValid; }
    void SetValid(bool valid) { m_bValid = valid; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsActive() const { return m_bValid && m_bEnabled; }
    CEventRecord* GetEventRecord() const { return m_pRecord; }
    void SetEventRecord(CEventRecord* record) { m_pRecord = record; }
    CSceneNode* GetNode() const { return m_pNode; }
    void SetNode(CSceneNode* node) { m_pNode = node; }
    const std::string& GetName() const { return m_strName; }
    void SetName(const char* name) { m_strName = name ? name : ""; }
    // The carrying node leaves use: the entity is free for the next Add.
    void ReleaseNode()
    {
        m_bValid = false;
        m_pNode = nullptr;
    }

    // The event fires when a character comes within its range, not on a
    // click on its carrier.
    bool FiresByNearness() const;
    // The distance test at a point (centimetres): true once when the point
    // is within range of an armed event that triggers by distance.
    bool IsTrigger(int x, int y);
    // Plays the event's effect on the character and its sound at the node,
    // and sends the record kind's request; nothing unless active.
    void Trigger(CCharacter* character);
    // The name at the node's screen position; nothing for an empty name.
    void RenderName();

private:
    CGameScene* m_pScene;
    std::string m_strName;
    bool m_bValid = false;
    bool m_bEnabled = true;
    CEventRecord* m_pRecord = nullptr;
    CSceneNode* m_pNode = nullptr;
    bool m_bTriggered = false;
    uint32_t m_dwRearmTick = 0;
};
