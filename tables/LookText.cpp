#include "tables/LookText.h"

#include "base/LG.h"
#include "base/Utils.h"
#include "tables/GameRules.h"
#include "tables/TableText.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The seven instance values, the two parameters and the marker of a slot.
constexpr int kSlotValuesBeforeMarker = 9;
constexpr int kAttrValues = 2 * stItemInstance::kAttrNum;
constexpr int kMaxSlotValues = 29;
constexpr int kMaxBodyParts = 21;
constexpr size_t kCheckTextLength = 64;

int32_t LowWord(int64_t sum) { return static_cast<int32_t>(static_cast<uint32_t>(sum)); }

// The values a field of type T holds.
struct ValueRange {
    int64_t lo;
    int64_t hi;
};
template <class T>
constexpr ValueRange kRangeOf{std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};

// The range of each value of a slot up to its marker, as its field holds it.
constexpr ValueRange kSlotRanges[] = {kRangeOf<int16_t>, kRangeOf<int16_t>, kRangeOf<int16_t>, kRangeOf<int16_t>,
                                      kRangeOf<int16_t>, kRangeOf<int16_t>, kRangeOf<int8_t>,  kRangeOf<int32_t>,
                                      kRangeOf<int32_t>, kRangeOf<int32_t>};

// Appends formatted pieces to a caller's buffer and refuses a piece that
// would leave no room for the terminating zero; the text is never cut.
class CBoundedText {
public:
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
        if (length < 0 || static_cast<size_t>(length) >= sizeof(piece) || m_length + length >= m_size)
            return false;
        std::memcpy(m_buffer + m_length, piece, static_cast<size_t>(length) + 1);
        m_length += static_cast<size_t>(length);
        return true;
    }

private:
    char* m_buffer;
    size_t m_size;
    size_t m_length = 0;
};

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
    for (const auto& pair : item.sInstAttr) {
        if (!text.Append(",%d,%d", pair[0], pair[1]))
            return false;
        sum += pair[0] + pair[1];
    }
    return true;
}

// Reads the parts of a look text into a copy of the look; a fault names
// what made the text no look text.
class CLookTextReader {
public:
    explicit CLookTextReader(const stNetChangeChaPart& look) : m_look(look) {}

    bool Read(const char* pszText);
    const stNetChangeChaPart& Look() const { return m_look; }
    bool HasHead() const { return m_bHasHead; }
    // Whether the check value matches the numbers read.
    bool CheckMatches() const { return m_checkText.substr(0, kCheckTextLength) == std::to_string(LowWord(m_sum)); }

private:
    bool _ReadCharacter(const std::string& part);
    bool _ReadSlot(int slot, const std::string& part);
    // A signed decimal without anything around it, within the range.
    bool _Number(const std::string& text, ValueRange range, int32_t& value, const char* what, int slot);
    bool _Fail(const char* what, int slot);

    stNetChangeChaPart m_look;
    bool m_bHasHead = false;
    int32_t m_nVersion = 0;
    int64_t m_sum = 0;
    std::string m_checkText;
};

bool CLookTextReader::Read(const char* pszText)
{
    std::vector<std::string> parts;
    SplitString(pszText, parts, 2, '#', '\t');
    m_bHasHead = parts.size() == 2;
    if (m_bHasHead && !_Number(parts[0], kRangeOf<int32_t>, m_nVersion, "version", -1))
        return false;
    const std::string body = parts.empty() ? std::string() : parts.back();
    std::vector<std::string> pieces;
    const size_t expected = 1 + stNetChangeChaPart::kEquipNum + (m_bHasHead ? 1 : 0);
    if (static_cast<size_t>(SplitString(body.c_str(), pieces, kMaxBodyParts, ';', '\t')) != expected)
        return _Fail("count of parts", -1);
    if (!_ReadCharacter(pieces[0]))
        return false;
    for (int slot = 0; slot < stNetChangeChaPart::kEquipNum; ++slot)
        if (!_ReadSlot(slot, pieces[static_cast<size_t>(slot) + 1]))
            return false;
    if (m_bHasHead)
        m_checkText = pieces.back();
    else
        m_look.sVer = stNetChangeChaPart::kLookVersion;
    return true;
}

bool CLookTextReader::_ReadCharacter(const std::string& part)
{
    std::vector<std::string> values;
    int32_t type = 0;
    int32_t hair = 0;
    if (SplitString(part.c_str(), values, 3, ',', '\t') != 2)
        return _Fail("count of character values", -1);
    if (!_Number(values[0], kRangeOf<int16_t>, type, "type", -1) ||
        !_Number(values[1], kRangeOf<int16_t>, hair, "hair", -1))
        return false;
    m_look.sTypeID = static_cast<int16_t>(type);
    m_look.sHairID = static_cast<int16_t>(hair);
    m_sum += type + hair;
    return true;
}

bool CLookTextReader::_ReadSlot(int slot, const std::string& part)
{
    std::vector<std::string> texts;
    const size_t count = static_cast<size_t>(SplitString(part.c_str(), texts, kMaxSlotValues, ',', '\t'));
    const bool bMarker = m_bHasHead && m_nVersion == stNetChangeChaPart::kLookVersion;
    int32_t values[kMaxSlotValues] = {};
    const size_t header = kSlotValuesBeforeMarker + (bMarker ? 1 : 0);
    if (count < header)
        return _Fail("count of slot values", slot);
    for (size_t i = 0; i < header; ++i)
        if (!_Number(texts[i], kSlotRanges[i], values[i], "slot value", slot))
            return false;
    const bool bAttrs = !bMarker || values[kSlotValuesBeforeMarker] > 0;
    if (count != header + (bAttrs ? kAttrValues : 0))
        return _Fail("count of slot values", slot);
    for (size_t i = header; i < count; ++i)
        if (!_Number(texts[i], kRangeOf<int16_t>, values[i], "attribute", slot))
            return false;

    stItemInstance& item = m_look.SLink[slot];
    item.sID = static_cast<int16_t>(values[0]);
    item.sNum = static_cast<int16_t>(values[1]);
    item.sEndure[0] = static_cast<int16_t>(values[2]);
    item.sEndure[1] = static_cast<int16_t>(values[3]);
    item.sEnergy[0] = static_cast<int16_t>(values[4]);
    item.sEnergy[1] = static_cast<int16_t>(values[5]);
    item.chForgeLv = static_cast<int8_t>(values[6]);
    item.SetParam(0, values[7]);
    item.SetParam(1, values[8]);
    for (int i = 0; i < kSlotValuesBeforeMarker; ++i)
        m_sum += values[i];
    if (!bAttrs) {
        item.ClearAttr();
        return true;
    }
    for (int i = 0; i < kAttrValues; ++i) {
        item.sInstAttr[i / 2][i % 2] = static_cast<int16_t>(values[header + static_cast<size_t>(i)]);
        m_sum += values[header + static_cast<size_t>(i)];
    }
    return true;
}

bool CLookTextReader::_Number(const std::string& text, ValueRange range, int32_t& value, const char* what, int slot)
{
    const size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() <= digits || text.find_first_not_of("0123456789", digits) != std::string::npos)
        return _Fail(what, slot);
    errno = 0;
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || number < range.lo || number > range.hi)
        return _Fail(what, slot);
    value = static_cast<int32_t>(number);
    return true;
}

bool CLookTextReader::_Fail(const char* what, int slot)
{
    if (slot >= 0)
        LG("error", "look text: slot %d: bad %s; the text is refused and the look left as it was\n", slot, what);
    else
        LG("error", "look text: bad %s; the text is refused and the look left as it was\n", what);
    return false;
}

} // namespace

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

bool TextToChaLook(stNetChangeChaPart* pLook, const char* pszText)
{
    if (!pLook || !pszText) {
        LG("error", "look text: no look or no text to read\n");
        return false;
    }
    CLookTextReader reader(*pLook);
    if (!reader.Read(pszText))
        return false;
    *pLook = reader.Look();
    if (!reader.HasHead() || reader.CheckMatches())
        return true;
    LG("error", "look text: the check value does not match the numbers; refused\n");
    return false;
}

const char* ShortcutToText(const stNetShortCut* pShortcut, char* pszBuffer, int nSize)
{
    if (!pShortcut || !pszBuffer)
        return nullptr;
    CBoundedText text(pszBuffer, nSize);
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
    for (int i = 0; i < stNetShortCut::kShortCutNum; ++i) {
        SplitString(ListPart(entries, static_cast<size_t>(i)).c_str(), values, 2, ',', '\t');
        pShortcut->chType[i] = static_cast<int8_t>(Str2Int(ListPart(values, 0)));
        pShortcut->byGridID[i] = static_cast<int16_t>(Str2Int(ListPart(values, 1)));
    }
    return true;
}

bool AddTextVersion(int nVersion, std::string& text)
{
    if (!text.empty())
        text = std::to_string(nVersion) + "@" + text;
    return true;
}
