#pragma once
// A character of the world: a scene node with an animated model. The scene
// keeps an array of them and hands them out by pool index; the server names
// them by world id, the social protocols by CommID and CommName.
#include "world/CCharacterModel.h"
#include "world/CSceneNode.h"

#include <cstdint>

struct CChaRecord;
struct CSkillRecord;

class CCharacter : public CSceneNode, public CCharacterModel {
public:
    static constexpr int kCtrlPlayer = 1;

    CCharacter() = default;

    const char* GetCommName() const { return m_szCommName; }
    // Keeps at most 32 bytes.
    void SetCommName(const char* name);
    uint32_t GetCommID() const { return m_dwCommID; }
    void SetCommID(uint32_t id) { m_dwCommID = id; }

    int GetChaCtrlType() const { return m_nCtrlType; }
    void SetCtrlType(int type) { m_nCtrlType = type; }
    CChaRecord* GetDefaultChaInfo() const { return m_pDefaultChaInfo; }
    void SetDefaultChaInfo(CChaRecord* record) { m_pDefaultChaInfo = record; }

    // The skill the player picked for the next click; one for the whole
    // program, whichever character asks.
    static CSkillRecord* GetReadySkill() { return s_pReadySkill; }
    static void SetReadySkill(CSkillRecord* skill) { s_pReadySkill = skill; }
    static void ResetReadySkill() { s_pReadySkill = nullptr; }

    // The marker the developer tools show on the character under the mouse.
    void ShowHelperObject(bool show) { m_bShowHelper = show; }
    bool IsShowHelperObject() const { return m_bShowHelper; }

    // The model of the character type.
    bool Create(int typeId, int parameter) override;

protected:
    void _UpdateYaw() override;
    void _UpdatePitch() override;
    void _UpdateRoll() override;
    void _UpdatePos() override;
    void _UpdateXY() override;

private:
    char m_szCommName[33] = {};
    uint32_t m_dwCommID = 0;
    int m_nCtrlType = kCtrlPlayer;
    CChaRecord* m_pDefaultChaInfo = nullptr;
    bool m_bShowHelper = false;

    static CSkillRecord* s_pReadySkill;
};
