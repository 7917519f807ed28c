#pragma once
// The engine's own line-based data files (models, particle files): the first
// line names the kind and version ("<kind> 1"), every further line is one
// record "<key> <values...>" of words separated by spaces, lines starting
// with '#' and empty lines are skipped, and the last line is "end", so that a
// cut file is refused. A fault is logged on "engine" with the file and the
// line, and the whole file is refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vexlor {

// What one kind of file is called in log lines, its first word, its largest
// size and the largest magnitude a number in it may have.
struct VLRecordFormat {
    const char* noun;
    const char* kind;
    size_t maxBytes;
    float valueLimit;
};

// One line of a file being read: the readers of its values, each of which
// logs the fault and gives false.
class VLRecordLine {
public:
    VLRecordLine(const VLRecordFormat& format, const char* source, int line)
        : m_format(format), m_source(source), m_line(line)
    {
    }

    bool Fail(const char* what) const;
    bool Float(const std::string& word, float* out) const;
    bool Int(const std::string& word, int low, int high, int* out) const;
    // Eight hexadecimal digits, AARRGGBB.
    bool Colour(const std::string& word, uint32_t* out) const;
    bool Words(const std::vector<std::string>& words, size_t count) const;

private:
    const VLRecordFormat& m_format;
    const char* m_source;
    int m_line;
};

using VLRecordHandler = bool (*)(const VLRecordLine& in, const std::vector<std::string>& words, void* out);

// Reads a text in memory; source names it in log lines. Each record line
// goes to handle, which fills out.
bool ReadRecordText(const VLRecordFormat& format, const char* text, size_t size, const char* source,
                    VLRecordHandler handle, void* out);
// The bytes of a game file; false, logged, when it cannot be opened or is
// longer than the format allows.
bool ReadRecordFile(const VLRecordFormat& format, const std::string& path, std::string* text);

} // namespace Vexlor
