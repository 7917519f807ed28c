#pragma once
// The ground-mark option of the player's settings: characters' shadows and
// the footprints of walking players show only while it is on. The options
// set it at start and from the video window; the characters read it.

void SetShadowOption(bool on);
bool GetShadowOption();
