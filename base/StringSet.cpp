#include "base/StringSet.h"

#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/LineCipher.h"
#include "base/Utils.h"
#include "platform/Gbk.h"
#include "platform/Path.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

StringSet g_StringSet;

namespace {

constexpr const char* kChannel = "table";

// Reads a table file one line at a time. A line is handed out without its LF
// or CR LF; a line longer than StringSet::kMaxLineLength is reported as too
// long and its text dropped, so that no line can outgrow the readers' buffer.
class TableLineReader {
public:
    explicit TableLineReader(FILE* file) : m_file(file), m_buffer(kChunkSize)
    {
        m_line.reserve(StringSet::kMaxLineLength + 2);
    }

    // False at the end of the file. The line stays valid until the next call.
    bool Next(std::string_view& line, bool& tooLong)
    {
        tooLong = false;
        if (m_begin == m_end && !_Fill())
            return false;
        const char* start = m_buffer.data() + m_begin;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', m_end - m_begin));
        if (newline) {
            line = std::string_view(start, static_cast<size_t>(newline - start));
            m_begin += line.size() + 1;
        } else {
            _ReadAcrossChunks(tooLong);
            line = m_line;
        }
        ++m_lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.size() > StringSet::kMaxLineLength)
            tooLong = true;
        return true;
    }

    int GetLineNumber() const { return m_lineNo; }

private:
    static constexpr size_t kChunkSize = 64 * 1024;

    // Collects a line that goes on beyond the bytes in the buffer; keeps at most
    // one byte more than the limit (room for the CR of a CR LF).
    void _ReadAcrossChunks(bool& tooLong)
    {
        m_line.clear();
        do {
            const char* start = m_buffer.data() + m_begin;
            const size_t available = m_end - m_begin;
            const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
            const size_t take = newline ? static_cast<size_t>(newline - start) : available;
            if (!tooLong && m_line.size() + take <= StringSet::kMaxLineLength + 1)
                m_line.append(start, take);
            else
                tooLong = true;
            m_begin += take + (newline ? 1 : 0);
            if (newline)
                return;
        } while (_Fill());
    }

    bool _Fill()
    {
        m_begin = 0;
        m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
        return m_end > 0;
    }

    FILE* m_file;
    std::vector<char> m_buffer;
    size_t m_begin = 0;
    size_t m_end = 0;
    std::string m_line;
    int m_lineNo = 0;
};

// Whether the line can be an enciphered line: whole 8-byte blocks of
// hexadecimal digits.
bool IsWholeHexLine(std::string_view line)
{
    return !line.empty() && line.size() % 16 == 0 && IsHexText(line.data(), line.size());
}

// A plain line cut to StringSet::kMaxPlainLineLength without splitting a
// two-byte character, keeping a closing quote so that the entry still reads.
std::string_view CutForCipher(std::string_view line, std::string& cut)
{
    const bool quoted = line.back() == '"';
    size_t keep = StringSet::kMaxPlainLineLength - (quoted ? 1 : 0);
    if (platform::IsLeadByteAt(line.data(), line.size(), keep - 1))
        --keep;
    cut.assign(line.substr(0, keep));
    if (quoted)
        cut.push_back('"');
    return cut;
}

} // namespace

StringSet::StringSet(const char* binPath, const char* txtPath) { Load(binPath, txtPath); }

bool StringSet::Load(const char* binPath, const char* txtPath)
{
    if (LoadBin(binPath) || LoadTxt(txtPath))
        return true;
    LG(kChannel, "StringSet: neither [%s] nor [%s] can be opened; every message text is empty\n", binPath, txtPath);
    return false;
}

const char* StringSet::GetString(int id) const
{
    const auto it = m_table.find(id);
    return it == m_table.end() ? "" : it->second.c_str();
}

bool StringSet::LoadTxt(const char* path)
{
    m_table.clear();
    platform::FilePtr file(platform::OpenFile(path, "rb"));
    if (!file)
        return false;
    TableLineReader reader(file.get());
    std::string_view line;
    bool tooLong = false;
    while (reader.Next(line, tooLong)) {
        if (tooLong)
            LG(kChannel, "%s line %d: longer than %zu characters; skipped\n", path, reader.GetLineNumber(),
               kMaxLineLength);
        else if (ParseLine(line) == LineKind::kBroken)
            LG(kChannel, "%s line %d: not a message entry ([id] tab \"text\"); skipped\n", path,
               reader.GetLineNumber());
    }
    return true;
}

bool StringSet::LoadBin(const char* path)
{
    m_table.clear();
    platform::FilePtr file(platform::OpenFile(path, "rb"));
    if (!file)
        return false;
    LineCipherInit(g_Config.m_StringSetKey);
    TableLineReader reader(file.get());
    std::string_view line;
    bool tooLong = false;
    char plain[kMaxLineLength + 1];
    while (reader.Next(line, tooLong)) {
        const int lineNo = reader.GetLineNumber();
        if (tooLong) {
            LG(kChannel, "%s line %d: longer than %zu characters; skipped\n", path, lineNo, kMaxLineLength);
            continue;
        }
        if (line.empty())
            continue;
        if (!IsWholeHexLine(line)) {
            LG(kChannel, "%s line %d: not whole blocks of hexadecimal digits; skipped\n", path, lineNo);
            continue;
        }
        const size_t count = DecryptLine(plain, sizeof(plain), line.data(), line.size());
        const size_t length = strnlen(plain, count);
        if (length == count) {
            LG(kChannel, "%s line %d: does not decipher to a text (wrong key?); skipped\n", path, lineNo);
            continue;
        }
        if (ParseLine({plain, length}) == LineKind::kBroken)
            LG(kChannel, "%s line %d: not a message entry ([id] tab \"text\"); skipped\n", path, lineNo);
    }
    return true;
}

bool StringSet::MakeBin(const char* binPath, const char* txtPath)
{
    if (platform::PathExists(binPath))
        return false;
    platform::FilePtr in(platform::OpenFile(txtPath, "rb"));
    if (!in) {
        LG(kChannel, "StringSet: cannot open [%s]; [%s] not written\n", txtPath, binPath);
        return false;
    }
    platform::FilePtr out(platform::OpenFile(binPath, "wb"));
    if (!out) {
        LG(kChannel, "StringSet: cannot create [%s]; not written\n", binPath);
        return false;
    }
    LineCipherInit(g_Config.m_StringSetKey);
    TableLineReader reader(in.get());
    std::string_view line;
    bool tooLong = false;
    std::string cut;
    char hex[2 * kMaxLineLength + 2];
    while (reader.Next(line, tooLong)) {
        if (tooLong) {
            LG(kChannel, "%s line %d: longer than %zu characters; left out of [%s]\n", txtPath,
               reader.GetLineNumber(), kMaxLineLength, binPath);
            continue;
        }
        if (line.size() > kMaxPlainLineLength) {
            LG(kChannel, "%s line %d: longer than %zu characters; cut so that it reads back\n", txtPath,
               reader.GetLineNumber(), kMaxPlainLineLength);
            line = CutForCipher(line, cut);
        }
        const size_t written = EncryptLine(hex, sizeof(hex), line.data(), line.size() + 1);
        if (written == 0)
            continue;
        std::fwrite(hex, 1, written - 1, out.get());
        std::fputc('\n', out.get());
    }
    if (std::fflush(out.get()) != 0 || std::ferror(out.get())) {
        // A part of the table would hide the whole plain table at the next start.
        out.reset();
        platform::RemoveFile(binPath);
        LG(kChannel, "StringSet: writing [%s] failed; the file is removed\n", binPath);
        return false;
    }
    return true;
}

std::string_view StringSet::_ResolveEscapes(std::string_view line)
{
    if (!std::memchr(line.data(), '\\', line.size()))
        return line;
    // A two-byte character is copied whole, since its second byte may be a backslash.
    m_scratch.resize(line.size());
    char* const begin = m_scratch.data();
    char* cursor = begin;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (platform::IsLeadByte(c) && i + 1 < line.size()) {
            *cursor++ = c;
            *cursor++ = line[++i];
        } else if (c == '\\' && i + 1 < line.size() && (line[i + 1] == 'n' || line[i + 1] == 't')) {
            *cursor++ = line[++i] == 'n' ? '\n' : '\t';
        } else {
            *cursor++ = c;
        }
    }
    return std::string_view(begin, static_cast<size_t>(cursor - begin));
}

StringSet::LineKind StringSet::ParseLine(std::string_view line)
{
    // Escapes go first, so an escaped tab before the separating one would
    // split there.
    const std::string_view text = _ResolveEscapes(line);
    const LineKind failure = !text.empty() && text.front() == '[' ? LineKind::kBroken : LineKind::kNotEntry;
    constexpr size_t kShortestEntry = 8;
    if (text.size() < kShortestEntry)
        return failure;
    const size_t tab = text.find('\t');
    if (tab == std::string_view::npos)
        return failure;
    const std::string_view key = text.substr(0, tab);
    const std::string_view value = text.substr(tab + 1);
    if (key.size() <= 2 || key.front() != '[' || key.back() != ']')
        return failure;
    if (value.size() <= 2 || value.front() != '"' || value.back() != '"')
        return failure;
    const int32_t id = Str2Int(std::string(key.substr(1, key.size() - 2)));
    // Tables are written in the order of their ids, so the end is the usual place.
    m_table.insert_or_assign(m_table.end(), id, std::string(value.substr(1, value.size() - 2)));
    return LineKind::kEntry;
}
