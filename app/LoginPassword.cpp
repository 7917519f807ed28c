#include "app/LoginPassword.h"

#include "base/LG.h"
#include "base/LineCipher.h"

#include <cstring>

int DecodeLoginPassword(uint8_t* out, size_t outSize, const char* hex, size_t length, const uint8_t key[8])
{
    // The launcher writes whole blocks, but words after the field on the
    // command line belong to it, so any length the block arithmetic covers
    // is decoded: a shorter field would give a negative byte count, a longer
    // one more bytes than the output holds.
    if (!out || !hex || length < kMinLoginPasswordDigits || length > kMaxLoginPasswordDigits ||
        (length + 1) / 2 > outSize) {
        LG("init", "login password field of %zu characters is malformed; the password is left empty\n", length);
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
    const int count = DecodeLoginPassword(buffer, sizeof(buffer), field.data(), field.size(), key);
    const auto* begin = reinterpret_cast<const char*>(buffer);
    std::string text(begin, strnlen(begin, static_cast<size_t>(count)));
    explicit_bzero(buffer, sizeof(buffer));
    return text;
}
