#pragma once
// How a scene node's stored angles (degrees) reach the world matrix of the
// engine model that shows it.
#include "engine/lwMatrixCtrl.h"

class CSceneNode;

// Yaw, pitch and roll of the node, applied at once.
void ApplyNodeAngles(const CSceneNode& node, Vexlor::lwMatrixCtrl& matrix);
