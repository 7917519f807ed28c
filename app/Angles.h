#pragma once
// Angles in whole degrees as the game keeps them.

// The angle brought into 0..359: whole turns are dropped, and a negative
// angle gains turns until it lies in range (-1 gives 359).
int NormalizeAngle(int degrees);
