#pragma once
// File, folder and text-line helpers shared by the whole program.
#include <cstdio>
#include <string>
#include <vector>

// Creates every missing folder of a path whose folders are separated by "/".
// A drive prefix such as "C:" is passed over. Always true.
bool MakeDirPath(const char* path);

// Whether the file can be opened for reading (it is opened and closed at once).
bool IsFileExist(const char* path);

// The size of an open file in bytes, its position unchanged; -1 for null.
int GetOpenFileSize(FILE* file);

// Removes every tab.
void RemoveTabs(std::string& text);

// Splits at up to two separator characters into at most maxParts parts;
// a run of separators counts as one, a leading separator gives an empty
// first part, trailing separators give no empty last part. A separator byte
// that is the second byte of a two-byte character does not split.
int SplitString(const char* text, std::vector<std::string>& out, int maxParts, char sep1, char sep2);
int SplitStringBy(const char* text, std::vector<std::string>& out, int maxParts, char sep);

// Decimal text to number the way atoi and atof read it: leading blanks skipped,
// reading stops at the first character that does not fit, 0 when nothing fits.
// Out-of-range integers are clamped.
int Str2Int(std::string text);
float Str2Float(std::string text);

// Degrees to radians with the game's own value of pi.
constexpr float Angle2Radian(float degrees) { return degrees * 3.1415925f / 180.0f; }

// The first network adapter's hardware address as eight "%.2X" pairs joined by
// "-"; empty when it cannot be read.
std::string GetAdapterMacText();
