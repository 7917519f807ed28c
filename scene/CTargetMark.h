#pragma once
// The mark that shows the player's current target: a marker over a
// character, or a marker and a circle on a ground point. Each scene holds
// one.
class CTargetMark {
public:
    CTargetMark() = default;
};
