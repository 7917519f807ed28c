#include "net/scrambler/ScramblerSettings.h"

#include "platform/LogSink.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool ReadInt(const std::string& text, long low, long high, long& value)
{
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(trimmed.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

// Four comma-separated numbers in [0, high].
bool ReadFour(const std::string& text, long high, uint8_t (&out)[4])
{
    uint8_t values[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t comma = text.find(',', start);
        if ((i < 3) == (comma == std::string::npos))
            return false;
        long value = 0;
        if (!ReadInt(text.substr(start, comma - start), 0, high, value))
            return false;
        values[i] = static_cast<uint8_t>(value);
        start = comma + 1;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = values[i];
    return true;
}

bool IsPermutation(const uint8_t (&order)[4])
{
    bool seen[4] = {};
    for (uint8_t k : order) {
        if (k > 3 || seen[k])
            return false;
        seen[k] = true;
    }
    return true;
}

bool ApplyKey(const std::string& key, const std::string& value, ScramblerSettings& settings)
{
    if (key == "scrambler_handshake") {
        long multiplier = 0;
        if (!ReadInt(value, INT32_MIN, INT32_MAX, multiplier))
            return false;
        settings.nHandshakeMultiplier = static_cast<int32_t>(multiplier);
        return true;
    }
    if (key == "scrambler_key_order") {
        uint8_t order[4];
        if (!ReadFour(value, 3, order) || !IsPermutation(order))
            return false;
        std::copy(order, order + 4, settings.noise.btKeyOfPosition);
        return true;
    }
    if (key == "scrambler_roll")
        return ReadFour(value, 255, settings.noise.btRoll);
    if (key == "scrambler_seed_bits")
        return ReadFour(value, 7, settings.noise.btSeedBitPlace);
    return true;
}

} // namespace

int16_t ScramblerSettings::HandshakeConstant() const
{
    const uint32_t product = static_cast<uint32_t>(kClientVersion) * static_cast<uint32_t>(nHandshakeMultiplier);
    return static_cast<int16_t>(static_cast<uint16_t>(product & 0xFFFFu));
}

void LoadScramblerSettings(const char* path, ScramblerSettings& settings)
{
    std::ifstream file(path);
    if (!file)
        return;
    std::string line;
    while (std::getline(file, line)) {
        if (const size_t comment = line.find("//"); comment != std::string::npos)
            line.erase(comment);
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = Trimmed(line.substr(0, equals));
        if (key.rfind("scrambler_", 0) != 0)
            continue;
        if (!ApplyKey(key, line.substr(equals + 1), settings))
            platform::LogLine("dec", "%s: wrong value of %s, it keeps its value\n", path, key.c_str());
    }
}
