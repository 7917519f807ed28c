/*
 * Reads the lit-texture table from whitespace-separated text and answers lookups by kind and model
 * file. Load empties the table, takes the head word and the count, then has ReadEntry fill one
 * local entry at a time, so an entry joins the table only when it was read whole. The readers
 * return false at the first missing or bad word, and that ends the loading. Find scans the entries
 * in file order.
 */
#include "world/LitTable.h"

#include "base/LG.h"
#include "platform/GbkText.h"
#include "platform/Path.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A word of at most LitEntry::kNameSize - 1 bytes (a longer one is cut with
// a log line); false at the end of the file.
bool ReadWord(FILE* file, char (&word)[LitEntry::kNameSize], const char* path)
{
    char buffer[1024];
    if (std::fscanf(file, "%1023s", buffer) != 1)
        return false;
    const size_t length = std::strlen(buffer);
    if (length >= sizeof(word))
        LG("error", "%s: name [%.40s...] longer than %d bytes; cut\n", path, buffer, LitEntry::kNameSize - 1);
    const size_t kept = std::min(length, sizeof(word) - 1);
    std::memcpy(word, buffer, kept);
    word[kept] = '\0';
    return true;
}

bool ReadInt(FILE* file, int* value) { return std::fscanf(file, "%d", value) == 1; }

bool ReadLitNames(FILE* file, LitEntry& entry, const char* path)
{
    // Checked before the loop because szLit has only kMaxLit rows; the count comes straight from
    // the file.
    if (entry.nLitNum < 0 || entry.nLitNum > LitEntry::kMaxLit) {
        LG("error", "%s: [%s] has %d lit textures, 0..%d allowed; the table ends here\n", path, entry.szFile,
           entry.nLitNum, LitEntry::kMaxLit);
        return false;
    }
    for (int i = 0; i < entry.nLitNum; ++i)
        if (!ReadWord(file, entry.szLit[i], path))
            return false;
    return true;
}

bool ReadEntry(FILE* file, LitEntry& entry, const char* path)
{
    char word[LitEntry::kNameSize];
    if (!ReadWord(file, word, path) || !ReadInt(file, &entry.nKind))
        return false;
    // The kind decides which words follow, so reading them in another order would shift the rest
    // of the file. Fields a kind lacks keep their zero or empty defaults.
    switch (entry.nKind) {
    case 0:
        return ReadInt(file, &entry.nMode) && ReadWord(file, entry.szFile, path) &&
               ReadWord(file, entry.szTexture, path) && ReadInt(file, &entry.nLitNum) &&
               ReadLitNames(file, entry, path);
    case 1:
    case 2:
        return ReadInt(file, &entry.nMode) && ReadWord(file, entry.szFile, path) && ReadInt(file, &entry.nValueA) &&
               ReadInt(file, &entry.nValueB) && ReadInt(file, &entry.nLitNum) && ReadLitNames(file, entry, path);
    default:
        return true;
    }
}

} // namespace

LitTable& GetLitTable()
{
    static LitTable table;
    return table;
}

bool LitTable::Load(const char* path)
{
    Clear();
    platform::FilePtr file(platform::OpenFile(path, "rb"));
    if (!file)
        return false;
    char word[LitEntry::kNameSize];
    int count = 0;
    if (!ReadWord(file.get(), word, path) || !ReadInt(file.get(), &count) || count < 0) {
        LG("error", "%s: no entry count at the head; the table stays empty\n", path);
        return true;
    }
    for (int i = 0; i < count; ++i) {
        LitEntry entry;
        if (!ReadEntry(file.get(), entry, path)) {
            // With a count of 5 and a fault in the third entry, this logs entry 3 of 5 and 2
            // entries kept.
            LG("error", "%s: entry %d of %d is cut short; %zu entries kept\n", path, i + 1, count, m_Entries.size());
            break;
        }
        m_Entries.push_back(entry);
    }
    return true;
}

const LitEntry* LitTable::Find(int kind, int, const char* file) const
{
    if (!file)
        return nullptr;
    // Of duplicates the earliest wins. The pointer leads into m_Entries, so it must not be used
    // after a Load or Clear.
    for (const LitEntry& entry : m_Entries)
        if (entry.nKind == kind && platform::EqualNoCase(entry.szFile, file))
            return &entry;
    return nullptr;
}
