#pragma once
// The guild list (902) and the guild roster (5030, kind 1) come in chunks
// of 20: the first chunk of a transfer sets its flag and starts a new list,
// the last one (fewer than 20 entries) clears it. A transfer cut off before
// its last chunk leaves the flag set, and the next chunk continues it.
// Entering a map clears the list's flag, so that a list cut off by a map
// change is never continued.
inline bool g_bGuildListTransfer = false;
inline bool g_bGuildRosterTransfer = false;

inline void ResetGuildListTransfer() { g_bGuildListTransfer = false; }
