#pragma once
// The numbered message table: every text the program shows the player is
// looked up here by id. It is read once at start-up, after the configuration
// (RunStaticStartUp), from "./scripts/table/StringSet.bin", the enciphered form,
// or, when that cannot be opened, from "./scripts/table/StringSet.txt", and
// only read afterwards, so lookups need no lock.
//
// Plain form: one entry per line, [id] TAB "text"; in the text, \n and \t
// stand for a line feed and a tab; every other line is ignored. Enciphered
// form: the same lines, each enciphered by EncryptLine (base/LineCipher.h)
// under the configuration's message-table key. Lines end in LF or CR LF.
//
// A text of the table is never used as a printf format, because the table is
// data from outside the program: callers pass it as a "%s" argument, or format
// it with FormatMessageText (base/MessageFormat.h), which checks its
// conversions against the arguments first.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class StringSet {
public:
    static constexpr const char* kBinPath = "./scripts/table/StringSet.bin";
    static constexpr const char* kTxtPath = "./scripts/table/StringSet.txt";
    // The longest line either form can hold, as its readers' 1024-byte buffer.
    static constexpr size_t kMaxLineLength = 1023;
    // The longest plain line whose enciphered line still fits kMaxLineLength.
    static constexpr size_t kMaxPlainLineLength = 499;

    enum class LineKind { kEntry, kNotEntry, kBroken };

    StringSet() = default;
    // Loads the enciphered file, or the plain one when that cannot be opened.
    StringSet(const char* binPath, const char* txtPath);

    // The same as the constructor, for the global table at start-up. False when
    // neither file can be opened; the table is then empty.
    bool Load(const char* binPath, const char* txtPath);

    // The text of the id; an empty text, never null, for an unknown id. The
    // pointer stays valid until the table is loaded again or destroyed.
    const char* GetString(int id) const;

    // Each clears the table first; false only when the file cannot be opened.
    // Lines that cannot be read are skipped with a log line.
    bool LoadBin(const char* path);
    bool LoadTxt(const char* path);

    // Writes the enciphered file from the plain one, unless the enciphered file
    // exists already. A plain line longer than kMaxPlainLineLength is cut
    // (keeping its closing quote) so that it reads back. True when written.
    static bool MakeBin(const char* binPath, const char* txtPath);

    // Stores one plain line (without its line end) when it is an entry; the
    // last line of an id wins. kBroken is a line that begins like an entry but
    // is not one.
    LineKind ParseLine(std::string_view line);

private:
    // The line with \n and \t resolved; the line itself when it has no backslash.
    std::string_view _ResolveEscapes(std::string_view line);

    std::map<int32_t, std::string> m_table;
    std::string m_scratch;
};

extern StringSet g_StringSet;

// The program's message text of this id.
inline const char* Text(int id) { return g_StringSet.GetString(id); }
