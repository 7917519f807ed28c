/*
 * Checks and splits a record text, leaving the meaning of each record to the caller.
 * ReadRecordFile appends a file's bytes to a string, and ReadRecordText walks such a text line by
 * line, handing each record's words to the handler. The handler converts them through the
 * VLRecordLine it is given, whose checks all end in Fail, which logs the place and returns false.
 * The first false stops the whole read, and whatever the handler stored in out by then stays
 * there, so a caller must not use out after a failure.
 */
#include "engine/VLRecordText.h"

#include "platform/GbkText.h"
#include "platform/LogSink.h"
#include "platform/Path.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace Vexlor {

bool VLRecordLine::Fail(const char* what) const
{
    platform::LogLine("engine", "%s [%s] line %d: %s; the %s is not loaded\n", m_format.noun, m_source, m_line, what,
                      m_format.noun);
    return false;
}

bool VLRecordLine::Float(const std::string& word, float* out) const
{
    // strtof sets errno on a range error but does not reset it, so a value left by an earlier call
    // would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    // An empty word also leaves end on a terminator, so it needs its own test. "1.5x" stops at the
    // x, while "nan" and "inf" parse to the end and are caught by isfinite.
    if (word.empty() || *end != '\0' || errno != 0 || !std::isfinite(value))
        return Fail("a value is not a number");
    if (std::fabs(value) > m_format.valueLimit)
        return Fail("a value is out of range");
    *out = value;
    return true;
}

bool VLRecordLine::Int(const std::string& word, int low, int high, int* out) const
{
    int value = 0;
    if (!platform::ReadWholeNumber(word, value))
        return Fail("a value is not a whole number");
    if (value < low || value > high)
        return Fail("a whole number is out of range");
    *out = value;
    return true;
}

bool VLRecordLine::Colour(const std::string& word, uint32_t* out) const
{
    // With exactly eight hex digits strtoul can meet no sign, no "0x" and no overflow: "80ff0000"
    // gives alpha 0x80 and red 0xff.
    if (word.size() != 8 || !std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return Fail("a colour is not eight hexadecimal digits");
    *out = uint32_t(std::strtoul(word.c_str(), nullptr, 16));
    return true;
}

bool VLRecordLine::Words(const std::vector<std::string>& words, size_t count) const
{
    // The count includes the key, so a lone "end" has one word.
    return words.size() == count ? true : Fail("a line has the wrong number of values");
}

bool ReadRecordText(const VLRecordFormat& format, const char* text, size_t size, const char* source,
                    VLRecordHandler handle, void* out)
{
    const char* name = source ? source : "";
    if (!text || size > format.maxBytes)
        return VLRecordLine(format, name, 0).Fail("the text is missing or too long");
    const std::string_view lines(text, size);
    size_t at = 0;
    platform::TextLine got;
    int number = 0;
    bool sawKind = false;
    bool sawEnd = false;
    while (platform::ReadTextLine(lines, at, std::string::npos, got)) {
        ++number;
        const VLRecordLine in(format, name, number);
        const std::string& line = got.text;
        if (got.bHasZero)
            return in.Fail("a line holds a zero byte");
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;)
            words.push_back(word);
        // Extraction with >> yields no empty word, so words[0][0] exists once the list is known to
        // be non-empty. Standing before the order checks, this also lets comments and blank lines
        // precede the first line or follow "end".
        if (words.empty() || words[0][0] == '#')
            continue;
        if (sawEnd)
            return in.Fail("text follows the end line");
        if (!sawKind) {
            if (words.size() != 2 || words[0] != format.kind || words[1] != "1")
                return in.Fail("the first line does not name this kind of file");
            sawKind = true;
            continue;
        }
        if (words[0] == "end") {
            if (!in.Words(words, 1))
                return false;
            sawEnd = true;
            continue;
        }
        // Nothing is logged here, so a handler that returns false should have reported through in.
        if (!handle(in, words, out))
            return false;
    }
    // sawEnd can only be set after sawKind, so this one test also refuses an empty text or one of
    // comments alone.
    if (!sawEnd)
        return VLRecordLine(format, name, number).Fail("the end line is missing");
    return true;
}

bool ReadRecordFile(const VLRecordFormat& format, const std::string& path, std::string* text)
{
    std::unique_ptr<FILE, int (*)(FILE*)> in(platform::OpenFile(path, "rb"), &std::fclose);
    if (!in) {
        platform::LogLine("engine", "%s [%s] cannot be opened\n", format.noun, path.c_str());
        return false;
    }
    char chunk[4096];
    size_t got;
    // The text is not emptied first, so bytes already in it count towards the limit.
    while ((got = std::fread(chunk, 1, sizeof(chunk), in.get())) > 0) {
        text->append(chunk, got);
        if (text->size() > format.maxBytes) {
            platform::LogLine("engine", "%s [%s] is longer than %zu bytes\n", format.noun, path.c_str(),
                              format.maxBytes);
            return false;
        }
    }
    return true;
}

} // namespace Vexlor
