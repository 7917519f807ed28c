#pragma once
// One submitted console line cut into words, with the readings the commands
// take of them. A word past the end of the line reads as an empty text, so
// a command never has to count its arguments.
#include <string>
#include <vector>

class ConsoleLine {
public:
    static constexpr int kMaxWords = 80;

    // Words at blanks and tabs; a run of them counts as one, a leading one
    // gives an empty first word, words past the 80th are dropped.
    explicit ConsoleLine(const char* line);

    const std::string& Word(size_t index) const;
    size_t Count() const { return m_Words.size(); }
    // Decimal with an optional sign; 0 for a word that is not a number.
    int Int(size_t index) const;
    float Float(size_t index) const;
    // On only for exactly "1", "on", "y" and "yes".
    bool Flag(size_t index) const;

private:
    std::vector<std::string> m_Words;
};
