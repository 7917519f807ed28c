#pragma once
// The guild list (902) comes in chunks of 20: its first chunk sets this
// flag and starts a new list, its last one clears it. Entering a map clears
// it too, so that a list cut off by a map change is never continued.
// FIXME: the guild list's chunks are read with the guild protocol's issue;
// until then only entering a map touches the flag.
inline bool g_bGuildListTransfer = false;

inline void ResetGuildListTransfer() { g_bGuildListTransfer = false; }
