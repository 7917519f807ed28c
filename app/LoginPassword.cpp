#include "app/LoginPassword.h"

#include "base/LG.h"
#include "base/LineCipher.h"

#include <cstring>

namespace {

constexpr size_t kBlockDigits = 16;

} // namespace

int DecodeLoginPassword(uint8_t* out, size_t outSize, const char* hex, size_t length, const uint8_t key[8])
{
    // Well-formed fields are whole enciphered blocks; anything else would
    // make the byte count negative or overrun the output.
    if (!out || !hex || length == 0 || length % kBlockDigits != 0 || length > kMaxLoginPasswordDigits ||
        length / 2 > outSize) {
        LG("init", "login password field of %zu digits is malformed; the password is left empty\n", length);
        if (out && outSize)
            std::memset(out, 0, outSize);
        return 0;
    }
    DesKeySchedule schedule;
    DesMakeSchedule(key, schedule);
    std::memset(out, 0, outSize);
    const size_t count = DecryptMaskedHex(schedule, reinterpret_cast<char*>(out), outSize, hex, length);
    explicit_bzero(&schedule, sizeof(schedule));
    return static_cast<int>(count);
}

std::string DecodeLoginPasswordText(const std::string& field, const uint8_t key[8])
{
    uint8_t buffer[128] = {};
    DecodeLoginPassword(buffer, sizeof(buffer), field.data(), field.size(), key);
    buffer[sizeof(buffer) - 1] = 0;
    std::string text(reinterpret_cast<const char*>(buffer));
    explicit_bzero(buffer, sizeof(buffer));
    return text;
}
