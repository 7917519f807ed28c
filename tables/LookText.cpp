/*
 * Turns a character look and the shortcut bar into text and back. A look text is a version and
 * '#', then parts separated by ';': type and hair, ten slots and a check value summed from the
 * numbers. Writer and reader build that sum from the same fields, so a field added on one side
 * must be added on the other. Writing refuses a piece that does not fit, and reading takes a
 * missing value as 0. A text without the '#' head is read as the older form, with no slot markers
 * expected and no check value tested.
 */
#include "tables/LookText.h"

#include "base/LG.h"
#include "base/Utils.h"
#include "tables/GameRules.h"
#include "tables/TableText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The seven instance values and the two parameters of a slot, before its
// marker (in the current form) or its attribute pairs (in the older one).
constexpr int kSlotValuesBeforeMarker = 9;
constexpr int kAttrValues = 2 * stItemInstance::kAttrNum;
constexpr int kMaxSlotValues = 29;
constexpr int kMaxBodyParts = 21;
// Body part 0 holds type and hair and parts 1 to 10 the slots, so the check value is part 11.
constexpr size_t kCheckPart = 1 + stNetChangeChaPart::kEquipNum;
constexpr size_t kCheckTextLength = 64;

// Keeps the low 32 bits of the 64-bit sum, so a sum of 2147483648 is written and compared as
// -2147483648.
int32_t LowWord(int64_t sum) { return static_cast<int32_t>(static_cast<uint32_t>(sum)); }

// Appends formatted pieces to a caller's buffer and refuses a piece that
// would leave no room for the terminating zero; the text is never cut.
class CBoundedText {
public:
    // A size of 0 or below becomes 0, which makes Append refuse every piece and leaves the buffer
    // untouched.
    CBoundedText(char* buffer, int size) : m_buffer(buffer), m_size(size > 0 ? static_cast<size_t>(size) : 0)
    {
        if (m_size > 0)
            m_buffer[0] = '\0';
    }

    [[nodiscard]] __attribute__((format(printf, 2, 3))) bool Append(const char* format, ...)
    {
        char piece[512];
        va_list args;
        va_start(args, format);
        const int length = std::vsnprintf(piece, sizeof(piece), format, args);
        va_end(args);
        // One byte stays reserved for the terminating zero: with 5 characters in a buffer of 8, a
        // piece of 2 fits and a piece of 3 is refused.
        if (length < 0 || static_cast<size_t>(length) >= sizeof(piece) || m_length + length >= m_size)
            return false;
        // The extra byte copies the piece's own terminating zero, so the buffer is a complete
        // string after each piece.
        std::memcpy(m_buffer + m_length, piece, static_cast<size_t>(length) + 1);
        m_length += static_cast<size_t>(length);
        return true;
    }

private:
    char* m_buffer;
    size_t m_size;
    size_t m_length = 0;
};

// Writes one slot as nine numbers, a marker and, after marker 1, all five attribute pairs. The
// marker itself is not added to the sum.
bool AppendSlot(CBoundedText& text, const stItemInstance& item, int64_t& sum)
{
    const int32_t values[] = {item.sID,        item.sNum,       item.sEndure[0], item.sEndure[1],
                              item.sEnergy[0], item.sEnergy[1], item.chForgeLv};
    if (!text.Append(";%d,%d,%d,%d,%d,%d,%d", values[0], values[1], values[2], values[3], values[4], values[5],
                     values[6]))
        return false;
    for (const int32_t value : values)
        sum += value;
    for (int n = 0; n < 2; ++n) {
        if (!text.Append(",%d", item.GetParam(n)))
            return false;
        sum += item.GetParam(n);
    }
    if (!item.HasAttr())
        return text.Append(",0");
    if (!text.Append(",1"))
        return false;
    // Pairs behind the ending ID of 0 are written and summed too, because the reader takes ten
    // values after marker 1.
    for (const auto& pair : item.sInstAttr) {
        if (!text.Append(",%d,%d", pair[0], pair[1]))
            return false;
        sum += pair[0] + pair[1];
    }
    return true;
}

// A value of a look text: decimal as Str2Int reads it, so a malformed or
// missing value is 0, cut to the width of the field it goes to.
template <class T>
T TakeValue(const std::vector<std::string>& values, size_t i)
{
    return static_cast<T>(Str2Int(ListPart(values, i)));
}

// Reads one slot; the sum grows by every value as the look now holds it.
void ReadSlot(stItemInstance& item, const std::string& part, bool bMarker, int64_t& sum)
{
    std::vector<std::string> values;
    SplitString(part.c_str(), values, kMaxSlotValues, ',', '\t');
    item.sID = TakeValue<int16_t>(values, 0);
    item.sNum = TakeValue<int16_t>(values, 1);
    item.sEndure[0] = TakeValue<int16_t>(values, 2);
    item.sEndure[1] = TakeValue<int16_t>(values, 3);
    item.sEnergy[0] = TakeValue<int16_t>(values, 4);
    item.sEnergy[1] = TakeValue<int16_t>(values, 5);
    item.chForgeLv = TakeValue<int8_t>(values, 6);
    item.SetParam(0, TakeValue<int32_t>(values, 7));
    item.SetParam(1, TakeValue<int32_t>(values, 8));
    // The stored fields are summed, not the text: a count of 70000 is kept as 4464 and adds 4464,
    // so a check value made from 70000 does not match.
    sum += item.sID + item.sNum + item.sEndure[0] + item.sEndure[1] + item.sEnergy[0] + item.sEnergy[1] +
           item.chForgeLv;
    sum += static_cast<int64_t>(item.GetParam(0)) + item.GetParam(1);
    size_t next = kSlotValuesBeforeMarker;
    // The index moves past the marker only in the current form, so attributes start at value 10
    // there and at value 9 in the older form. Clearing zeroes just the first ID, which ends the
    // list; the remaining pairs keep their old contents and stay out of the sum.
    if (bMarker && TakeValue<int32_t>(values, next++) <= 0) {
        item.ClearAttr();
        return;
    }
    for (int i = 0; i < kAttrValues; ++i) {
        int16_t& field = item.sInstAttr[i / 2][i % 2];
        field = TakeValue<int16_t>(values, next + static_cast<size_t>(i));
        sum += field;
    }
}

} // namespace

// Returns the caller's buffer, or null when a pointer is null, a creation rule refuses an item or
// the text does not fit. After a refusal partway through, the buffer may still hold the pieces
// written so far.
const char* ChaLookToText(const stNetChangeChaPart* pLook, char* pszBuffer, int nSize, LookValidation validation)
{
    if (!pLook || !pszBuffer)
        return nullptr;
    const bool bValidate = validation == LookValidation::kCreationRanges;
    if (bValidate && !IsCreateItemAllowed(pLook->sTypeID, kLookHairSlot, pLook->sHairID))
        return nullptr;
    CBoundedText text(pszBuffer, nSize);
    if (!text.Append("%d#", stNetChangeChaPart::kLookVersion) || !text.Append("%d,%d", pLook->sTypeID, pLook->sHairID))
        return nullptr;
    // The version is not part of the sum. Type 1 and hair 2000 with ten all-zero slots end in the
    // check value 2001.
    int64_t sum = pLook->sTypeID + pLook->sHairID;
    for (int slot = 0; slot < stNetChangeChaPart::kEquipNum; ++slot) {
        const stItemInstance& item = pLook->SLink[slot];
        if (bValidate && !IsCreateItemAllowed(pLook->sTypeID, slot, item.sID))
            return nullptr;
        if (!AppendSlot(text, item, sum))
            return nullptr;
    }
    return text.Append(";%d", LowWord(sum)) ? pszBuffer : nullptr;
}

// Fills the look in place while reading, so a false result for a wrong check value still leaves
// the new numbers in it. The valid flags of the items are not in the text and stay as they were.
bool TextToChaLook(stNetChangeChaPart* pLook, const char* pszText)
{
    if (!pLook || !pszText) {
        LG("error", "look text: no look or no text to read\n");
        return false;
    }
    std::vector<std::string> parts;
    SplitString(pszText, parts, 2, '#', '\t');
    const bool bHasHead = parts.size() == 2;
    const int nVersion = bHasHead ? Str2Int(parts[0]) : 0;
    // A head with another version reads its slots without markers, yet its check value is still
    // tested.
    const bool bMarker = bHasHead && nVersion == stNetChangeChaPart::kLookVersion;

    std::vector<std::string> body;
    SplitString(ListPart(parts, bHasHead ? 1 : 0).c_str(), body, kMaxBodyParts, ';', '\t');
    std::vector<std::string> character;
    SplitString(ListPart(body, 0).c_str(), character, 3, ',', '\t');
    pLook->sTypeID = TakeValue<int16_t>(character, 0);
    pLook->sHairID = TakeValue<int16_t>(character, 1);
    int64_t sum = pLook->sTypeID + pLook->sHairID;
    for (int slot = 0; slot < stNetChangeChaPart::kEquipNum; ++slot)
        ReadSlot(pLook->SLink[slot], ListPart(body, static_cast<size_t>(slot) + 1), bMarker, sum);

    if (!bHasHead) {
        // Only a text without a head sets the version field; otherwise the field keeps its earlier
        // value.
        pLook->sVer = stNetChangeChaPart::kLookVersion;
        return true;
    }
    // The comparison is between texts, so a check value written with leading zeros does not match.
    if (ListPart(body, kCheckPart).substr(0, kCheckTextLength) == std::to_string(LowWord(sum)))
        return true;
    LG("error", "look text: the check value does not match the numbers; the look holds what was read\n");
    return false;
}

const char* ShortcutToText(const stNetShortCut* pShortcut, char* pszBuffer, int nSize)
{
    if (!pShortcut || !pszBuffer)
        return nullptr;
    CBoundedText text(pszBuffer, nSize);
    // An entry is at most 12 characters, as in "-128,-32768;", so 36 entries and the terminating
    // zero always fit in 433 bytes.
    for (int i = 0; i < stNetShortCut::kShortCutNum; ++i)
        if (!text.Append("%d,%d;", pShortcut->chType[i], pShortcut->byGridID[i]))
            return nullptr;
    return pszBuffer;
}

bool TextToShortcut(stNetShortCut* pShortcut, const char* pszText)
{
    if (!pShortcut)
        return false;
    std::vector<std::string> entries;
    SplitString(pszText, entries, stNetShortCut::kShortCutNum + 1, ';', '\t');
    std::vector<std::string> values;
    // All 36 slots are written, so entries that the text lacks become type 0 and grid 0 instead of
    // keeping old values.
    for (int i = 0; i < stNetShortCut::kShortCutNum; ++i) {
        SplitString(ListPart(entries, static_cast<size_t>(i)).c_str(), values, 2, ',', '\t');
        pShortcut->chType[i] = static_cast<int8_t>(Str2Int(ListPart(values, 0)));
        pShortcut->byGridID[i] = static_cast<int16_t>(Str2Int(ListPart(values, 1)));
    }
    return true;
}

// Puts the version and '@' in front, so 3 and "abc" give "3@abc". An empty text stays empty, and
// the result is true either way.
bool AddTextVersion(int nVersion, std::string& text)
{
    if (!text.empty())
        text = std::to_string(nVersion) + "@" + text;
    return true;
}
