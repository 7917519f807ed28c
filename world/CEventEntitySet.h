#pragma once
// The map events of a scene (portals, chests, signs), made and ended with
// the scene. Entities are kept in a plain list and reused when their node
// leaves use, so that moving in and out of sight does not allocate.
#include <cstdint>
#include <memory>
#include <vector>

class CCharacter;
class CEventEntity;
class CGameScene;

class CEventEntitySet {
public:
    explicit CEventEntitySet(CGameScene* scene);
    ~CEventEntitySet();
    CEventEntitySet(const CEventEntitySet&) = delete;
    CEventEntitySet& operator=(const CEventEntitySet&) = delete;

    CGameScene* GetScene() const { return m_pScene; }
    // An entity for the event id: its low 12 bits name the record; a record
    // of kind 2 is enabled only when bits 12-15 are 1. An entity no longer
    // valid is reused before a new one is made. Null when the record is
    // missing. The caller binds the node and makes the entity valid.
    CEventEntity* Add(uint32_t eventId);
    // Triggers every active event whose range the character stands in.
    void CheckTrigger(CCharacter* character);
    // The names of the active events, drawn after the GUI.
    void RenderNames();
    // The first valid entity whose node has the world id; null when none.
    CEventEntity* FindByWorldID(uint32_t worldId) const;
    // Ends every event of the scene.
    void Clear();
    int GetCount() const { return static_cast<int>(m_Entities.size()); }

private:
    CGameScene* m_pScene;
    std::vector<std::unique_ptr<CEventEntity>> m_Entities;
};
