#include "world/CSceneObj.h"

void CSceneObj::_UpdateXY()
{
    GetMatrixCtrl()->SetPos(_PlaceOnGround());
}
