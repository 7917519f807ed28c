/*
 * Checks a text byte by byte, remembering whether a GBK lead byte still waits for its second byte.
 */
#include "ui/social/IsValidName.h"

#include "platform/Gbk.h"

namespace {

bool IsPlainNameChar(uint8_t byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9');
}

bool IsGbkTrail(uint8_t lead, uint8_t trail)
{
    if (lead == 0xA1 && trail == 0xA1)
        return false;
    return trail >= 0x40 && trail != 0x7F && trail != 0xFF;
}

} // namespace

bool IsValidName(const char* text, uint16_t length)
{
    if (!text)
        return length == 0;
    bool open = false;
    uint8_t lead = 0;
    for (uint16_t i = 0; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte == 0)
            return false;
        // An open pair claims the byte before the letter test, so 0x41 after a lead byte is a
        // second byte and not the letter A.
        if (open) {
            if (!IsGbkTrail(lead, byte))
                return false;
            open = false;
        } else if (platform::IsLeadByte(text[i])) {
            open = true;
            lead = byte;
        } else if (!IsPlainNameChar(byte)) {
            return false;
        }
    }
    return !open;
}
