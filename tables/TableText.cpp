/*
 * Moves text cells and image bytes into record fields, keeping each write inside the bounds the
 * caller passes.
 */
#include "tables/TableText.h"

#include "base/Utils.h"
#include "platform/Gbk.h"

#include <cstring>

bool CopyFixedText(char* field, size_t size, std::string_view text)
{
    // Without room for a terminator nothing is written, and size - 1 below would wrap.
    if (size == 0)
        return text.empty();
    size_t length = text.size();
    const bool fits = length < size;
    if (!fits) {
        // With size 4 and "ab", a two-byte character and "c", length is first 3; index 2 is a lead
        // byte, so only "ab" stays.
        length = size - 1;
        // A lead byte as the last kept byte would lose its trail byte.
        if (length > 0 && platform::IsLeadByteAt(text.data(), text.size(), length - 1))
            --length;
    }
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, size - length);
    return fits;
}

static_assert(sizeof(bool) == 1, "a record flag is one byte of the image");

void RepairImageFlag(bool& flag)
{
    unsigned char byte;
    std::memcpy(&byte, &flag, 1);
    byte = byte != 0 ? 1 : 0;
    std::memcpy(&flag, &byte, 1);
}

const std::string& ListPart(const std::vector<std::string>& parts, size_t i)
{
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string kEmpty;
    return i < parts.size() ? parts[i] : kEmpty;
}

int ReadIntListCell(const std::string& cell, int32_t* values, int maxValues)
{
    std::vector<std::string> parts;
    const int count = SplitString(cell.c_str(), parts, maxValues, ',', '\t');
    for (int i = 0; i < count; ++i)
        values[i] = Str2Int(parts[i]);
    return count;
}
