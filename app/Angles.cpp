/*
 * Wraps degrees into one turn; adding 360 lifts negative remainders, so -350 gives 10.
 */
#include "app/Angles.h"

int NormalizeAngle(int degrees) { return (degrees % 360 + 360) % 360; }
