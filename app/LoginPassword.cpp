#include "app/LoginPassword.h"

#include "app/Des.h"
#include "app/LG.h"
#include "app/LineCipher.h"

#include <cstring>
#include <vector>

namespace {

constexpr size_t kBlock = 8;
constexpr size_t kMaskBytes = 4;

} // namespace

int DecodeLoginPassword(uint8_t* out, size_t outSize, const char* hex, size_t length, const uint8_t key[8])
{
    // Well-formed fields are whole enciphered blocks; anything else would
    // make the byte count below negative or overrun the output.
    if (!out || !hex || length == 0 || length % (2 * kBlock) != 0 || length > kMaxLoginPasswordDigits ||
        length / 2 > outSize) {
        LG("init", "login password field of %zu digits is malformed; the password is left empty\n", length);
        if (out && outSize)
            std::memset(out, 0, outSize);
        return 0;
    }
    const size_t count = length / 2;
    std::vector<uint8_t> work(count, 0);
    const size_t produced = HexToBytes(work.data(), work.size(), hex, length);
    DesKeySchedule schedule;
    DesMakeSchedule(key, schedule);
    for (size_t offset = 0; offset < produced; offset += kBlock)
        DesCryptBlock(schedule, kDesDecrypt, work.data() + offset, out + offset);
    std::fill(work.begin(), work.end(), 0);
    for (size_t k = kMaskBytes; k < produced; k += kMaskBytes)
        for (size_t i = 0; i < kMaskBytes && k + i < produced; ++i)
            work[k - kMaskBytes + i] = out[k + i] ^ out[i];
    std::memcpy(out, work.data(), produced);
    std::memset(out + produced, 0, outSize - produced);
    return static_cast<int>(produced);
}

std::string DecodeLoginPasswordText(const std::string& field, const uint8_t key[8])
{
    uint8_t buffer[128] = {};
    DecodeLoginPassword(buffer, sizeof(buffer), field.data(), field.size(), key);
    buffer[sizeof(buffer) - 1] = 0;
    std::string text(reinterpret_cast<const char*>(buffer));
    std::memset(buffer, 0, sizeof(buffer));
    return text;
}
