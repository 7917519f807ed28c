#include "world/CActor.h"

// The action states take these over; until then a character has no running
// action to step or to tell about its poses.
void CActor::FrameMove() {}

void CActor::ActionBegin(int) {}

void CActor::ActionFrame(int, int) {}

void CActor::ActionEnd(int) {}
