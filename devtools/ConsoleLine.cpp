/*
 * Cuts the line once, at construction, and converts a word each time a command asks for it.
 */
#include "devtools/ConsoleLine.h"

#include "base/Utils.h"

ConsoleLine::ConsoleLine(const char* line) { SplitString(line, m_Words, kMaxWords, ' ', '\t'); }

const std::string& ConsoleLine::Word(size_t index) const
{
    // Static, because the method returns a reference that must outlive the call.
    static const std::string kNone;
    return index < m_Words.size() ? m_Words[index] : kNone;
}

int ConsoleLine::Int(size_t index) const { return Str2Int(Word(index)); }

float ConsoleLine::Float(size_t index) const { return Str2Float(Word(index)); }

bool ConsoleLine::Flag(size_t index) const
{
    const std::string& word = Word(index);
    return word == "1" || word == "on" || word == "y" || word == "yes";
}
