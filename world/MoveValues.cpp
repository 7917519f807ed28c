#include "world/MoveValues.h"

float g_fMoveRate = 1.0f;
