#pragma once
// The monster spawn-script words of the developer console: every line whose
// first word is no console command ends here, and the text returned is the
// line's reply. In editor mode with a current scene a designer saves the
// scene's monsters and NPCs to "monster/<name>.lua", loads such a file back,
// makes one of them the main character ("seek") or clears the scene's
// characters; anywhere else every line gets an empty reply. Main thread only.
//
// A spawn script holds one character a line, written with CR LF:
//   CreateCha(type, x, y, angle, value)
//   CreatePatrolCha(type, x, y, angle, value, mark x, mark y)
// Positions are centimetres, the angle whole degrees 0..359. Reading takes
// at most 254 characters of a line, ignores the text before "(", separates
// the numbers by "," or tab and stops at the first empty line.

// The reply: a message-table text or an empty text; valid until the
// message table is reloaded.
const char* ConsoleMonsterCommand(const char* word0, const char* word1, const char* word2);
