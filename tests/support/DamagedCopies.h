#pragma once
// Damaged copies of a valid sample: cut at every length, and with each bit of
// each byte flipped. Every copy is its own heap block of exactly its length
// (never a string's inline buffer), so a read past its end shows under
// AddressSanitizer. The check gets a view of the copy. ForEachFlip can leave
// a head alone: the bytes before `from` (a record size whose change ends the
// process, say).
#include <cstring>
#include <memory>
#include <string_view>

namespace testsupport {

template <typename Check>
void ForEachCut(std::string_view valid, Check check)
{
    for (size_t cut = 0; cut <= valid.size(); ++cut) {
        const std::unique_ptr<char[]> copy(new char[cut]);
        std::memcpy(copy.get(), valid.data(), cut);
        check(std::string_view(copy.get(), cut));
    }
}

template <typename Check>
void ForEachFlip(std::string_view valid, Check check, size_t from = 0)
{
    const std::unique_ptr<char[]> copy(new char[valid.size()]);
    for (size_t at = from; at < valid.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::memcpy(copy.get(), valid.data(), valid.size());
            copy[at] = static_cast<char>(copy[at] ^ (1 << bit));
            check(std::string_view(copy.get(), valid.size()));
        }
}

template <typename Check>
void ForEachDamagedCopy(std::string_view valid, Check check)
{
    ForEachCut(valid, check);
    ForEachFlip(valid, check);
}

} // namespace testsupport
