/*
 * Runs DES on 64-bit integers, with the block permutations and the S-box step turned into look-up
 * tables built at compile time. A key becomes 16 round keys, and a block then passes through the
 * initial permutation, 16 rounds and the final permutation. Standard DES and the variant share
 * that core and differ in S-box table, half swaps and the bit order of bytes. RunDes checks its
 * arguments, then applies one or three passes to each 8-byte block. DesSetKey must come before
 * DesBlock, since the two share one global schedule and direction. Padding is separate: no cipher
 * function calls RunPad.
 */
#include "base/Des.h"

#include "base/LG.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// The tables of FIPS 46. Bits are numbered from 1 at the most significant end.
constexpr uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// The inverse of kInitialPermutation: there output bit 1 comes from input bit 58, here output bit
// 58 comes from input bit 1. A change to one table needs the matching change in the other.
constexpr uint8_t kFinalPermutation[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

// The permutation P, merged into the S-box tables by MakeSpTable, so no round looks it up on its
// own.
constexpr uint8_t kRoundPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                           2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Picks 56 of the 64 key bits. Bits 8, 16, 24 and so on to 64 are absent, so the lowest bit of
// each key byte has no effect on the schedule. The first 28 entries fill c and the other 28 fill d
// in DesMakeSchedule.
constexpr uint8_t kKeyChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                     10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                     63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                     14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

// Picks 48 of the 56 bits of c and d. The first 24 entries lie in 1..28 and so come from c, which
// feeds S-boxes 1 to 4; the others come from d and feed S-boxes 5 to 8.
constexpr uint8_t kKeyChoice2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                     26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                     51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// The shifts add up to 28, the width of a key half, so after the last round both halves are back
// where they started.
constexpr uint8_t kKeyShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Each box is four rows of 16 values stored one after another. The source lines hold 22 values, so
// a row need not begin at the start of a line.
constexpr uint8_t kSBoxes[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0, 6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7, 2,  13, 12, 0,  5,  10, 3, 13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9,  11, 5, 0,  14, 7,  11, 10, 4,  13, 1,  5, 8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1,  3,  15, 4,  2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8, 13, 7,  0,  9,  3,  4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6,  4,  9,  8,  15, 3, 0,  11, 1,  2,  12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1,  2, 8,  5,  11, 12, 4,  15, 13, 8,  11, 5, 6,  15,
     0,  3,  4,  7,  2,  12, 1,  10, 14, 9, 10, 6,  9,  0,  12, 11, 7,  13, 15, 1, 3,  14,
     5,  2,  8,  4,  3,  15, 0,  6,  10, 1, 13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6, 8,  5,  3,  15, 13, 0, 14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5,  0,  15, 10, 3,  9, 8,  6,  4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0,  14, 11, 8,  12, 7, 1,  14, 2,  13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8,  0, 13, 3,  4,  14, 7,  5,  11, 10, 15, 4,  2,  7,  12,
     9,  5,  6,  1,  13, 14, 0,  11, 3, 8,  9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10,
     1,  13, 11, 6,  4,  3,  2,  12, 9, 5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8, 13, 3,  12, 9,  7,  5, 10, 6,  1,  13, 0,  11, 7,  4,  9,
     1,  10, 14, 3,  5,  12, 2, 15, 8,  6,  1,  4,  11, 13, 12, 3, 7,  14, 10, 15, 6,  8,
     0,  5,  9,  2,  6,  11, 13, 8, 1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8, 4,  6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,  1,  15, 13, 8,  10, 3,
     7,  4,  12, 5, 6,  11, 0,  14, 9,  2,  7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13,
     15, 3,  5,  8, 2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Output bit i (counted from 1 at the top of outBits) is input bit table[i - 1]
// (counted from 1 at the top of inBits).
constexpr uint64_t Permute(uint64_t in, int inBits, const uint8_t* table, int outBits)
{
    uint64_t out = 0;
    // Shifting right by inBits - table[i] brings the wanted bit to the bottom. With 64 input bits
    // and entry 58 the shift is 6. The input must be right-aligned in its 64-bit word when inBits
    // is smaller.
    for (int i = 0; i < outBits; ++i)
        out |= ((in >> (inBits - table[i])) & 1u) << (outBits - 1 - i);
    return out;
}

// A 64-bit permutation split into one table per input byte, so that a block
// is permuted with eight look-ups.
using ByteSpreadTable = std::array<std::array<uint64_t, 256>, 8>;

// A permutation moves every bit independently of the others, so each byte can be permuted alone in
// an otherwise zero block and the eight results combined. Byte 0 is the most significant one,
// shifted by 56; byte 7 is shifted by 0.
constexpr ByteSpreadTable MakeByteSpreadTable(const uint8_t* table)
{
    ByteSpreadTable spread{};
    for (int byte = 0; byte < 8; ++byte)
        for (int value = 0; value < 256; ++value)
            spread[byte][value] = Permute(uint64_t(value) << (56 - 8 * byte), 64, table, 64);
    return spread;
}

constexpr ByteSpreadTable kInitialSpread = MakeByteSpreadTable(kInitialPermutation);
constexpr ByteSpreadTable kFinalSpread = MakeByteSpreadTable(kFinalPermutation);

uint64_t PermuteBlock(const ByteSpreadTable& spread, uint64_t block)
{
    uint64_t out = 0;
    // The eight words never have a bit in common, because each input bit has its own output place,
    // so OR joins them without loss.
    for (int byte = 0; byte < 8; ++byte)
        out |= spread[byte][(block >> (56 - 8 * byte)) & 0xff];
    return out;
}

// Each S-box combined with the round permutation P: the word an S-box adds to
// the round output for each 6-bit input. The variant places the S-box value
// with its lowest bit first.
enum class SBoxOrder { kStandard, kReversed };
using SpTable = std::array<std::array<uint32_t, 64>, 8>;

// The masks drop anything above the low four bits. For example 13 (1101) becomes 11 (1011).
constexpr uint8_t ReverseNibble(uint8_t v)
{
    return static_cast<uint8_t>((v & 1) << 3 | (v & 2) << 1 | (v & 4) >> 1 | (v & 8) >> 3);
}

// P can be applied to each S-box's value beforehand because it only moves bits: the eight words of
// a round occupy separate bits, and joining them gives the same result as permuting the joined
// S-box outputs.
constexpr SpTable MakeSpTable(SBoxOrder order)
{
    SpTable sp{};
    for (int box = 0; box < 8; ++box)
        for (int input = 0; input < 64; ++input) {
            // The outer two of the six input bits choose the row and the middle four the column.
            // Input 011011 gives row 1 and column 13, hence index 29, which in the first box holds
            // 5.
            const int row = (input >> 4 & 2) | (input & 1);
            const int column = input >> 1 & 0xf;
            uint8_t value = kSBoxes[box][row * 16 + column];
            if (order == SBoxOrder::kReversed)
                value = ReverseNibble(value);
            // Box 0 takes the top four bits of the 32-bit word and box 7 the lowest four, the
            // order in which P numbers its input.
            const uint64_t placed = uint64_t(value) << (28 - 4 * box);
            sp[box][input] = static_cast<uint32_t>(Permute(placed, 32, kRoundPermutation, 32));
        }
    return sp;
}

constexpr SpTable kStandardSp = MakeSpTable(SBoxOrder::kStandard);
constexpr SpTable kVariantSp = MakeSpTable(SBoxOrder::kReversed);

// The cipher function f: expansion E, key mixing, S-boxes and P. E's eight
// groups of six bits are windows of the half rotated so that bit 32 comes
// before bit 1.
uint32_t RoundFunction(uint32_t r, const uint8_t key[8], const SpTable& sp)
{
    // After this rotation the top six bits are bits 32, 1, 2, 3, 4 and 5 of r. Each further window
    // starts four bits later, so neighbours share two bits.
    const uint32_t x = std::rotr(r, 1);
    // Masking after the XOR keeps each index within the 64 entries. The last window wraps round
    // from bit 32 to bit 1, which x cannot supply in one piece; rotating left instead puts bits 28
    // to 32 and 1 at the bottom.
    return sp[0][((x >> 26) ^ key[0]) & 0x3f] ^ sp[1][((x >> 22) ^ key[1]) & 0x3f] ^
           sp[2][((x >> 18) ^ key[2]) & 0x3f] ^ sp[3][((x >> 14) ^ key[3]) & 0x3f] ^
           sp[4][((x >> 10) ^ key[4]) & 0x3f] ^ sp[5][((x >> 6) ^ key[5]) & 0x3f] ^
           sp[6][((x >> 2) ^ key[6]) & 0x3f] ^ sp[7][(std::rotl(r, 1) ^ key[7]) & 0x3f];
}

// The halves may be swapped before the rounds and after them: standard DES
// swaps only after; the variant swaps neither way when enciphering and both
// ways when deciphering, which runs its rounds backwards.
struct HalfSwaps {
    bool before;
    bool after;
};

// Enciphering and deciphering run the same rounds and differ in the order of the round keys, so
// RoundFunction never has to be inverted. This works only if the halves enter the deciphering
// rounds exchanged, which is what the swaps arrange.
uint64_t CryptBlock(uint64_t block, const DesKeySchedule& schedule, DesDirection direction, const SpTable& sp,
                    HalfSwaps swaps)
{
    block = PermuteBlock(kInitialSpread, block);
    uint32_t l = static_cast<uint32_t>(block >> 32);
    uint32_t r = static_cast<uint32_t>(block);
    // The variant's enciphering ends without an exchange, so its deciphering has to make it here
    // first.
    if (swaps.before)
        std::swap(l, r);
    for (int i = 0; i < 16; ++i) {
        const uint8_t* key = schedule.round[direction == kDesDecrypt ? 15 - i : i];
        // Computed before l is overwritten, since it needs the old values of both halves.
        const uint32_t next = l ^ RoundFunction(r, key, sp);
        l = r;
        r = next;
    }
    if (swaps.after)
        std::swap(l, r);
    return PermuteBlock(kFinalSpread, uint64_t(l) << 32 | r);
}

// Builds the number by shifts, so the first byte ends up on top whatever the byte order of the
// processor.
uint64_t LoadBlock(const uint8_t bytes[8])
{
    uint64_t block = 0;
    for (int i = 0; i < 8; ++i)
        block = block << 8 | bytes[i];
    return block;
}

void StoreBlock(uint64_t block, uint8_t bytes[8])
{
    // Goes from the last byte to the first because the lowest eight bits belong to the last one.
    for (int i = 7; i >= 0; --i) {
        bytes[i] = static_cast<uint8_t>(block);
        block >>= 8;
    }
}

constexpr std::array<uint8_t, 256> MakeReversedBytes()
{
    std::array<uint8_t, 256> reversed{};
    // Reversing a byte means reversing both nibbles and exchanging them: 0x1D gives 0xB from its
    // low nibble and 0x8 from its high one, so 0xB8.
    for (int v = 0; v < 256; ++v)
        reversed[v] = static_cast<uint8_t>(ReverseNibble(v & 0xf) << 4 | ReverseNibble(v >> 4));
    return reversed;
}

constexpr std::array<uint8_t, 256> kReversedBytes = MakeReversedBytes();

// Each byte is read before its own place is written, so in and out may be the same buffer.
void ReverseBitsOfBytes(const uint8_t in[8], uint8_t out[8])
{
    for (int i = 0; i < 8; ++i)
        out[i] = kReversedBytes[in[i]];
}

// Rotates within 28 bits; half must have nothing set above them. The mask removes what the left
// shift pushed out: 0x8000001 rotated by 1 is 0x10000003 before the mask and 3 after it.
uint32_t RotateKeyHalf(uint32_t half, int count) { return (half << count | half >> (28 - count)) & 0x0fffffffu; }

// Set only by DesSetKey and read by each DesBlock, so a new key or direction holds for all later
// blocks until the next call.
DesKeySchedule g_globalSchedule;
DesDirection g_globalDirection = kDesEncrypt;

constexpr size_t kMaxTripleKeys = 3;

// One block of single or triple DES: encrypting runs E1 (D2 E1 | D2 E3),
// decrypting the inverse, D1 (E2 D1 | E2 D1 with keys 3, 2, 1).
void RunDesBlock(const DesKeySchedule* keys, size_t keyCount, DesDirection direction, uint8_t block[8])
{
    const DesDirection opposite = direction == kDesEncrypt ? kDesDecrypt : kDesEncrypt;
    if (keyCount == 1) {
        DesCryptBlock(keys[0], direction, block, block);
        return;
    }
    // keyCount is 2 or 3 from here on. With two keys the outer passes both use keys[0] in either
    // direction; with three, deciphering starts at keys[2] and ends at keys[0]. The middle pass
    // runs the opposite way, so equal keys reduce the three passes to a single one.
    const DesKeySchedule& first = direction == kDesEncrypt || keyCount == 2 ? keys[0] : keys[2];
    const DesKeySchedule& last = direction == kDesEncrypt && keyCount == 3 ? keys[2] : keys[0];
    DesCryptBlock(first, direction, block, block);
    DesCryptBlock(keys[1], opposite, block, block);
    DesCryptBlock(last, direction, block, block);
}

} // namespace

void DesMakeSchedule(const uint8_t key[8], DesKeySchedule& schedule)
{
    // The 56 chosen bits are right-aligned: c is the upper 28 of them and d the lower 28.
    const uint64_t chosen = Permute(LoadBlock(key), 64, kKeyChoice1, 56);
    uint32_t c = static_cast<uint32_t>(chosen >> 28) & 0x0fffffffu;
    uint32_t d = static_cast<uint32_t>(chosen) & 0x0fffffffu;
    for (int round = 0; round < 16; ++round) {
        // The halves carry over from round to round, so each round key depends on all the shifts
        // so far and the rounds must be made in order.
        c = RotateKeyHalf(c, kKeyShifts[round]);
        d = RotateKeyHalf(d, kKeyShifts[round]);
        const uint64_t roundKey = Permute(uint64_t(c) << 28 | d, 56, kKeyChoice2, 48);
        // Group 0 is the top six bits of the 48 (shift 42) and group 7 the lowest six (shift 0),
        // matching the S-box index in RoundFunction.
        for (int group = 0; group < 8; ++group)
            schedule.round[round][group] = static_cast<uint8_t>(roundKey >> (42 - 6 * group) & 0x3f);
    }
}

void DesCryptBlock(const DesKeySchedule& schedule, DesDirection direction, const uint8_t in[8], uint8_t out[8])
{
    // The whole block is loaded before a byte is stored, which is what lets RunDesBlock work in
    // place.
    StoreBlock(CryptBlock(LoadBlock(in), schedule, direction, kStandardSp, {false, true}), out);
}

void DesVariantMakeSchedule(const uint8_t key[8], DesKeySchedule& schedule)
{
    // The reversal goes into a local copy, so the caller's key stays as it was. The bits that
    // kKeyChoice1 leaves out are then the top bits of the original key bytes.
    uint8_t reversed[8];
    ReverseBitsOfBytes(key, reversed);
    DesMakeSchedule(reversed, schedule);
}

void DesVariantCryptBlock(const DesKeySchedule& schedule, DesDirection direction, const uint8_t in[8],
                          uint8_t out[8])
{
    uint8_t bytes[8];
    ReverseBitsOfBytes(in, bytes);
    const bool decrypt = direction == kDesDecrypt;
    // Deciphering swaps on both sides and enciphering on neither, so that one undoes the other.
    // Both need a schedule from DesVariantMakeSchedule.
    const uint64_t block = CryptBlock(LoadBlock(bytes), schedule, direction, kVariantSp, {decrypt, decrypt});
    StoreBlock(block, bytes);
    ReverseBitsOfBytes(bytes, out);
}

void DesSetKey(const uint8_t key[8], int direction)
{
    DesMakeSchedule(key, g_globalSchedule);
    // Only 1 deciphers here, whereas RunDes deciphers for anything but 0: a direction of 2
    // enciphers here and deciphers there.
    g_globalDirection = direction == 1 ? kDesDecrypt : kDesEncrypt;
}

void DesBlock(const uint8_t in[8], uint8_t out[8]) { DesCryptBlock(g_globalSchedule, g_globalDirection, in, out); }

bool RunDes(uint8_t direction, uint8_t mode, const void* in, void* out, size_t length, const void* key,
            uint8_t keyLength)
{
    if (!in || !out || !key || length == 0 || length % 8 != 0 || keyLength < 8) {
        LG("error", "RunDes: bad arguments (length %zu, key length %u); nothing done\n", length,
           static_cast<unsigned>(keyLength));
        return false;
    }
    if (mode != kDesEcb) {
        LG("error", "RunDes: mode %u is not supported, only ECB (0); nothing done\n", static_cast<unsigned>(mode));
        return false;
    }
    // Bytes beyond the last whole key are not used: a key length of 20 gives two keys, and 255 is
    // held to three.
    const size_t keyCount = std::min<size_t>(keyLength / 8, kMaxTripleKeys);
    DesKeySchedule keys[kMaxTripleKeys];
    for (size_t i = 0; i < keyCount; ++i)
        DesMakeSchedule(static_cast<const uint8_t*>(key) + 8 * i, keys[i]);

    const DesDirection dir = direction == 0 ? kDesEncrypt : kDesDecrypt;
    const auto* source = static_cast<const uint8_t*>(in);
    auto* target = static_cast<uint8_t*>(out);
    for (size_t offset = 0; offset < length; offset += 8) {
        // Working on a local copy lets in and out be the same buffer and asks no alignment of
        // either.
        uint8_t block[8];
        std::memcpy(block, source + offset, 8);
        RunDesBlock(keys, keyCount, dir, block);
        std::memcpy(target + offset, block, 8);
    }
    return true;
}

bool RunPad(int kind, const void* data, size_t length, void* out, size_t& capacity)
{
    // Always adds at least one byte: 5 becomes 8, 8 becomes 16 and 0 becomes 8.
    const size_t padded = length - length % 8 + 8;
    // Null data is accepted with a length of 0, which yields one block of padding. On refusal
    // capacity keeps the caller's value.
    if (!out || (!data && length > 0) || capacity < padded) {
        LG("error", "RunPad: %zu bytes pad to %zu, the output holds %zu; nothing done\n", length, padded, capacity);
        return false;
    }
    capacity = padded;
    auto* target = static_cast<uint8_t*>(out);
    // memmove allows data and out to overlap, for padding in place. The length check keeps a null
    // data pointer away from it.
    if (length > 0)
        std::memmove(target, data, length);
    const size_t padCount = padded - length;
    if (kind == kPadZero) {
        std::memset(target + length, 0, padCount);
        return true;
    }
    if (kind == kPadPkcs5) {
        // For 13 bytes of data this writes three bytes of value 3; for 16 it writes eight bytes of
        // value 8.
        std::memset(target + length, static_cast<int>(padCount), padCount);
        return true;
    }
    // By now the data has been copied and capacity changed, so false does not mean here that
    // nothing was touched.
    LG("error", "RunPad: pad kind %d is not supported; data copied without pad\n", kind);
    return false;
}
