/*
 * Keeps a character's numbered attributes together with one change bit for each. Init writes the
 * values directly and so leaves no marks, while SetAttr goes through MarkChanged, which sets the
 * bit and keeps the count. Numbers are checked on each public access by number, so an outside one
 * reads as 0 or unchanged and is never written.
 */
#include "tables/CChaAttr.h"

#include "tables/CChaRecordSet.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kLevel = 0;
constexpr int kHP = 1;
constexpr int kSP = 2;
constexpr int kValue9 = 9;
constexpr int kValue10 = 10;
constexpr int kExp = 15;
constexpr int kBase = 25;
constexpr int kMaxHP = 31;
constexpr int kMaxSP = 32;
constexpr int kValues = 33;
constexpr int kValue162 = 162;
// The second copies of the attributes 25 to 46 sit this far behind them.
constexpr int kSecondCopy = 25;

constexpr int kRate = 1000;

struct ModifierRange {
    int nFirst;
    int nLast;
    int32_t lValue;
};
// Both ends of a range are included. The gap from 162 to 171 is left out on purpose of the fill:
// 162 comes from the character record, and Init does not touch 163 to 171.
constexpr ModifierRange kModifiers[] = {
    {74, 95, kRate}, {96, 117, 0}, {118, 139, kRate}, {140, 161, 0}, {172, 186, kRate}, {187, 201, 0},
};

} // namespace

CChaAttr::CChaAttr() { Clear(); }

// The modifiers become 0 too, including the rates that Init sets to 1000. Change marks and the
// character kind stay as they are.
void CChaAttr::Clear() { std::fill(std::begin(m_lAttr), std::end(m_lAttr), 0); }

void CChaAttr::Init(int32_t lChaTypeID, bool bFullSet)
{
    // These two steps come before the lookup, so an unknown kind still loses its marks and gets
    // neutral modifiers, but keeps its former kind and other values.
    ResetChange();
    _SetModifiers();
    const CChaRecord* pCha = GetChaRecordInfo(lChaTypeID);
    if (!pCha)
        return;
    m_lChaType = lChaTypeID;

    // The arrays follow attribute numbers, not table columns: base fills 25 to 30 and values fills
    // 33 to 46, with the move speed as 44. A change of order here would shift values to wrong
    // numbers.
    const int32_t base[] = {pCha->lAttr25, pCha->lAttr26, pCha->lAttr27, pCha->lAttr28, pCha->lAttr29, pCha->lAttr30};
    const int32_t values[] = {pCha->lAttr33, pCha->lAttr34, pCha->lAttr35, pCha->lAttr36,    pCha->lAttr37,
                              pCha->lAttr38, pCha->lAttr39, pCha->lAttr40, pCha->lAttr41,    pCha->lAttr42,
                              pCha->lAttr43, pCha->lMoveSpeed, pCha->lAttr45, pCha->lAttr46};
    if (bFullSet) {
        m_lAttr[kLevel] = pCha->lLevel;
        m_lAttr[kHP] = pCha->lMaxHP;
        m_lAttr[kSP] = pCha->lMaxSP;
        m_lAttr[kExp] = pCha->lAttr15;
        m_lAttr[kExp + 1] = pCha->lAttr16;
        const int32_t values5To8[] = {pCha->lAttr5, pCha->lAttr6, pCha->lAttr7, pCha->lAttr8};
        std::copy(std::begin(values5To8), std::end(values5To8), m_lAttr + 5);
    }
    m_lAttr[kValue9] = pCha->lAttr9;
    m_lAttr[kValue10] = pCha->chAttr10;
    std::copy(std::begin(base), std::end(base), m_lAttr + kBase);
    m_lAttr[kValue162] = pCha->lAttr162;
    m_lAttr[kMaxHP] = pCha->lMaxHP;
    m_lAttr[kMaxSP] = pCha->lMaxSP;
    std::copy(std::begin(values), std::end(values), m_lAttr + kValues);
    if (bFullSet) {
        std::copy(std::begin(base), std::end(base), m_lAttr + kBase + kSecondCopy);
        m_lAttr[kMaxHP + kSecondCopy] = pCha->lMaxHP;
        m_lAttr[kMaxSP + kSecondCopy] = pCha->lMaxSP;
    }
    // Written in both modes, unlike the copies of 25 to 32: attributes 33 to 46 go to 58 to 71, so
    // a refresh overwrites these as well.
    std::copy(std::begin(values), std::end(values), m_lAttr + kValues + kSecondCopy);
}

void CChaAttr::_SetModifiers()
{
    for (const ModifierRange& range : kModifiers)
        std::fill(m_lAttr + range.nFirst, m_lAttr + range.nLast + 1, range.lValue);
}

bool CChaAttr::SetAttr(int nNumber, int32_t lValue)
{
    if (!_IsValidNumber(nNumber))
        return false;
    // Storing an equal value leaves the mark alone, so only real changes are reported.
    if (m_lAttr[nNumber] != lValue) {
        MarkChanged(nNumber);
        m_lAttr[nNumber] = lValue;
    }
    return true;
}

void CChaAttr::MarkChanged(int nNumber)
{
    if (!_IsValidNumber(nNumber))
        return;
    // Eight attributes share a byte: number 26 is bit 2 of byte 3.
    const uint8_t bit = static_cast<uint8_t>(1u << (nNumber % 8));
    uint8_t& byte = m_btChanged[nNumber / 8];
    // The bit is tested before it is set, so an attribute changed twice counts once. Numbers from
    // 74 up are marked but not counted, so the count can be 0 while IsChanged is true.
    if (nNumber < kCountedAttrs && !(byte & bit))
        ++m_sChangeCount;
    byte |= bit;
}

void CChaAttr::ResetChange()
{
    std::fill(std::begin(m_btChanged), std::end(m_btChanged), 0);
    m_sChangeCount = 0;
}

int32_t CChaAttr::GetAttr(int nNumber) const { return _IsValidNumber(nNumber) ? m_lAttr[nNumber] : 0; }

bool CChaAttr::IsChanged(int nNumber) const
{
    return _IsValidNumber(nNumber) && (m_btChanged[nNumber / 8] & (1u << (nNumber % 8))) != 0;
}
