#include "world/CCharacter.h"

#include "world/NodePlacement.h"

#include <cstdio>

CSkillRecord* CCharacter::s_pReadySkill = nullptr;

void CCharacter::SetCommName(const char* name)
{
    std::snprintf(m_szCommName, sizeof(m_szCommName), "%s", name ? name : "");
}

void CCharacter::_UpdateXY()
{
    GetMatrixCtrl()->SetPos(_PlaceOnGround());
}

bool CCharacter::Create(int typeId, int) { return LoadChaByType(typeId); }

void CCharacter::_UpdateYaw() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CCharacter::_UpdatePitch() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CCharacter::_UpdateRoll() { ApplyNodeAngles(*this, *GetMatrixCtrl()); }

void CCharacter::_UpdatePos() { _UpdateXY(); }
