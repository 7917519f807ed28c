#include "world/CCharacter.h"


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
