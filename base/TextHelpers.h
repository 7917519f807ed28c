#pragma once
// Text helpers of the game windows. Texts are GBK bytes; these helpers never
// leave half of a two-byte character at a cut.
#include <cstdint>
#include <string>

// The text cut to maxLen bytes and ended with dots (".." or "..." when the
// cut would split a two-byte character); unchanged when it fits or maxLen <= 3.
std::string ClipTextWithDots(const std::string& text, int maxLen);

// Removes the first line of at most width bytes from text and returns it. It
// prefers to break after a space, never splits a two-byte character or a
// colour code ("#" and two digits), and always takes at least one whole
// character or colour code, so a loop "while text remains" ends.
std::string CutTextLine(std::string& text, int width);

// Replaces every colour code "#NN" with NN below count by its tag "</NN>".
void ColorCodesToTags(std::string& text, int count);
// The face codes a player typed ("#NN" below the face count) as the rich
// memo's picture tags; the same replacement as the colour codes'.
inline void ConvertFaceCodes(std::string& text, int faceCount) { ColorCodesToTags(text, faceCount); }

// Copies src into dst, turning spaces into line feeds so that the first line
// holds at most width characters and every later line at most width - 1
// (a two-byte character counts as two). A line without a space to break at
// gets a line feed inserted before the character that would overflow it, so
// no character is lost; a character wider than a whole line stands alone.
// Returns the length written: that of src plus one for each inserted line
// feed. Width 0 returns 0 and leaves dst alone.
int WrapText(std::string& dst, int width, const std::string& src);

// Decimal text of value with sep between groups of `group` digits.
std::string GroupDigits(int64_t value, int group, const char* sep);

// An amount as every window shows it, money and prices, costs, experience
// and a guild's strength alike: digits grouped by three with ",". Levels,
// counts and points stay plain decimals.
inline std::string GroupedAmount(int64_t value) { return GroupDigits(value, 3, ","); }

// Always empty: no window spells numbers out.
std::string ConvertNumToText(int number);

// Compares two double-byte texts character by character (a GBK pair counts
// as one character, ordered by its code): below 0, 0 when equal, above 0.
// A null text sorts before every other.
int CompareText(const char* a, const char* b);

// Whether every byte of the text is an ASCII digit (true for an empty text;
// false for null).
bool IsDigitText(const char* text);
