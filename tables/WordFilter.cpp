/*
 * Keeps word lists in memory and tests or masks GBK text against them by byte search, counting a
 * hit only at a character start. AddFilterText and LoadFilterFile fill the lists; CheckFilterText
 * and FilterText scan them through the same _FindAccepted. A list number out of range is logged by
 * FindList, and the call then changes nothing.
 */
#include "tables/WordFilter.h"

#include "base/LG.h"
#include "platform/Gbk.h"
#include "platform/GbkText.h"
#include "platform/Path.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr size_t kMaxFileWordLength = 499;

// The static inside the function is built on first use, so the lists exist however early a caller
// runs.
std::array<std::vector<std::string>, kFilterListCount>& FilterLists()
{
    static std::array<std::vector<std::string>, kFilterListCount> s_lists;
    return s_lists;
}

const std::vector<std::string>* FindList(int nList)
{
    if (nList < 0 || nList >= kFilterListCount) {
        LG("error", "word filter: list %d does not exist (0 to %d); nothing done\n", nList, kFilterListCount - 1);
        return nullptr;
    }
    return &FilterLists()[static_cast<size_t>(nList)];
}

// Whether text[pos] begins a character; trail bytes share the lead byte
// range, so the text is walked from its start.
bool IsCharacterStart(const std::string& text, size_t pos)
{
    // For a two-byte character followed by "b", a hit at 1 fails because i steps from 0 to 2,
    // while a hit at 2 passes.
    size_t i = 0;
    while (i < pos)
        i += platform::IsLeadByte(text[i]) ? 2 : 1;
    return i == pos;
}

// The next occurrence at or after pos that begins a character of the text.
// After a refused occurrence at p the search goes on from p + 1 + the word's
// length, so an overlapping one is never looked at.
size_t _FindAccepted(const std::string& text, const std::string& word, size_t pos)
{
    for (size_t at = text.find(word, pos); at != std::string::npos; at = text.find(word, at + 1 + word.size()))
        if (IsCharacterStart(text, at))
            return at;
    return std::string::npos;
}

bool _HasFilterWord(const std::string& text, const std::string& word)
{
    return _FindAccepted(text, word, 0) != std::string::npos;
}

bool _ReplaceFilterWord(std::string& text, const std::string& word)
{
    bool replaced = false;
    for (size_t at = _FindAccepted(text, word, 0); at != std::string::npos;
         at = _FindAccepted(text, word, at + word.size())) {
        // The mask has the word's byte count, so the text keeps its length and the search resumes
        // right behind the mask, which ends the loop even for a word made of '*'.
        text.replace(at, word.size(), word.size(), '*');
        replaced = true;
    }
    return replaced;
}

} // namespace

bool AddFilterText(int nList, const char* pszWord)
{
    // The word is tested first, so an empty one is refused without a log line.
    if (!pszWord || !*pszWord || !FindList(nList))
        return false;
    FilterLists()[static_cast<size_t>(nList)].emplace_back(pszWord);
    return true;
}

bool CheckFilterText(int nList, std::string text)
{
    const std::vector<std::string>* words = FindList(nList);
    // With an unknown list there is no word to object, so the text passes.
    if (!words)
        return true;
    for (const std::string& word : *words)
        if (_HasFilterWord(text, word))
            return false;
    return true;
}

bool FilterText(int nList, std::string& text)
{
    const std::vector<std::string>* words = FindList(nList);
    if (!words)
        return false;
    bool masked = false;
    // Later words see the masks of earlier ones: "ab" then "bc" turn "abc" into "**c". The call
    // stands left of || so that it runs even after a hit.
    for (const std::string& word : *words)
        masked = _ReplaceFilterWord(text, word) || masked;
    return masked;
}

bool LoadFilterFile(const char* pszPath, int nList)
{
    if (!pszPath || !FindList(nList))
        return false;
    std::unique_ptr<FILE, decltype(&std::fclose)> file(platform::OpenFile(pszPath, "rb"), &std::fclose);
    if (!file) {
        LG("error", "word filter: cannot open [%s]; list %d unchanged\n", pszPath, nList);
        return false;
    }
    platform::TextLine line;
    while (platform::ReadTextLine(file.get(), kMaxFileWordLength, line)) {
        if (line.bCut) {
            LG("error", "word filter: [%s] has a line of more than %zu characters; the rest is not read\n", pszPath,
               kMaxFileWordLength);
            // Words from earlier lines stay in the list, and the result is still true.
            break;
        }
        AddFilterText(nList, line.text.c_str());
    }
    return true;
}
