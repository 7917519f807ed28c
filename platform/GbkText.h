#pragma once
// The text helpers every layer shares. Texts are GBK bytes: the second byte
// of a two-byte character may equal an ASCII letter, '\' or '|', so every
// helper below that looks for, folds or replaces a single byte passes over
// the trail bytes (the lead-byte test of Gbk.h decides which they are).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The text without spaces, tabs, CR and LF at either end. None of them can be
// the trail byte of a two-byte character.
std::string_view TrimBlanks(std::string_view text);

// Where the first single-byte character c stands at or after `from` (which
// must start a character); npos when there is none.
size_t FindChar(std::string_view text, char c, size_t from = 0);

// Where the first single-byte character of `chars` stands at or after `from`
// (which must start a character); npos when there is none.
size_t FindAnyChar(std::string_view text, std::string_view chars, size_t from = 0);

// The text with each single-byte `from` turned into `to`.
std::string ReplaceChar(std::string_view text, char from, char to);

// The text with the letters A-Z of single-byte characters as a-z.
std::string LowerText(std::string_view text);

// Orders two texts as strcmp does, with the letters A-Z of single-byte
// characters taken as a-z; two-byte characters compare exactly.
int CompareNoCase(std::string_view a, std::string_view b);
inline bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

// Splits at any of the separator characters into at most maxParts parts: a
// run of separators counts as one, a separator at the start gives an empty
// first part, separators at the end give no empty last part, and what lies
// beyond the last part kept is dropped. An empty text is one empty part.
std::vector<std::string> SplitText(std::string_view text, std::string_view separators, size_t maxParts);

// The whole text as a decimal number from low to high with an optional "-":
// no blank, sign "+" or other character. False (value unchanged) otherwise.
[[nodiscard]] bool ReadWholeNumber(std::string_view text, int64_t low, int64_t high, int64_t& value);
// The same over the range of int.
[[nodiscard]] bool ReadWholeNumber(std::string_view text, int& value);

// The number at the head of the text as atoi reads it: blanks skipped, an
// optional sign, digits up to the first other character; 0 without digits.
// A number beyond the range is the nearest end of [low, high].
int64_t ReadLeadingNumber(std::string_view text, int64_t low, int64_t high);

// The longest line a game table keeps; the rest of a longer line is dropped.
inline constexpr size_t kMaxTableLineLength = 2047;

// One line of a text file, without its "\n" or "\r\n".
struct TextLine {
    std::string text;
    bool bCut = false;      // longer than the limit: the rest was read and dropped
    bool bHasZero = false;  // held a zero byte
};

// Reads the next line of at most maxLength bytes. False at the end of the
// file. A zero byte is a byte like any other: it neither ends the line nor
// joins it to the next.
bool ReadTextLine(FILE* file, size_t maxLength, TextLine& line);
// The same from a text in memory, from `at` on; `at` moves past the line.
bool ReadTextLine(std::string_view text, size_t& at, size_t maxLength, TextLine& line);

} // namespace platform
