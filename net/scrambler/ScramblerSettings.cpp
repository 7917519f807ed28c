/*
 * Reads the "scrambler_" lines of a key-value file into ScramblerSettings and derives the
 * handshake constant. Each value is parsed and checked in full before it is stored, so a bad line
 * is logged and leaves the earlier setting whole. Both ends need equal values, or they derive
 * different keys.
 */
#include "net/scrambler/ScramblerSettings.h"

#include "platform/GbkText.h"
#include "platform/KeyValueFile.h"
#include "platform/LogSink.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Four comma-separated numbers in [0, high].
bool ReadFour(const std::string& text, int64_t high, uint8_t (&out)[4])
{
    const std::vector<std::string> parts = platform::SplitText(text, ",", 5);
    uint8_t values[4];
    // Fewer or more than four parts are refused.
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        int64_t value = 0;
        if (!platform::ReadWholeNumber(parts[i], 0, high, value))
            return false;
        values[i] = static_cast<uint8_t>(value);
    }
    // Reached only when all four numbers passed; until then out is untouched.
    std::copy(values, values + 4, out);
    return true;
}

// 2,0,3,1 passes; 2,0,2,1 fails at the second 2. The key roll needs this, since a repeated entry
// would leave another key byte without a new value. Testing k > 3 first keeps the index within
// seen.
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
        int multiplier = 0;
        if (!platform::ReadWholeNumber(value, multiplier))
            return false;
        settings.nHandshakeMultiplier = static_cast<int32_t>(multiplier);
        return true;
    }
    if (key == "scrambler_key_order") {
        uint8_t order[4];
        // Read into a local array, because four numbers in range may still fail the permutation
        // test.
        if (!ReadFour(value, 3, order) || !IsPermutation(order))
            return false;
        std::copy(order, order + 4, settings.noise.btKeyOfPosition);
        return true;
    }
    if (key == "scrambler_roll")
        return ReadFour(value, 255, settings.noise.btRoll);
    if (key == "scrambler_seed_bits")
        return ReadFour(value, 7, settings.noise.btSeedBitPlace);
    // An unknown "scrambler_" key counts as accepted and is not logged.
    return true;
}

} // namespace

int16_t ScramblerSettings::HandshakeConstant() const
{
    const uint32_t product = static_cast<uint32_t>(kClientVersion) * static_cast<uint32_t>(nHandshakeMultiplier);
    // Keeps the low 16 bits as a signed number: a product of 40000 gives -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(product & 0xFFFFu));
}

void LoadScramblerSettings(const char* path, ScramblerSettings& settings)
{
    platform::ReadKeyValueFile(path, [&](const platform::KeyValueLine& line) {
        // rfind from position 0 tests the prefix only; lines with other keys are passed over
        // silently.
        if (line.key.rfind("scrambler_", 0) != 0)
            return;
        if (!ApplyKey(line.key, line.value, settings))
            platform::LogLine("dec", "%s line %d: wrong value of %s, it keeps its value\n", path, line.nLine,
                              line.key.c_str());
    });
}
