#pragma once
// The SHA-1 digest (FIPS 180-1) of a byte buffer, written big-endian.
#include <cstddef>
#include <cstdint>

constexpr size_t kSha1DigestSize = 20;

void Sha1Digest(const void* data, size_t length, uint8_t out[kSha1DigestSize]);

// The same digest as an object without state, for callers that hold a digester.
class CSha1Digest {
public:
    void Digest(const void* data, size_t length, uint8_t out[kSha1DigestSize]) const
    {
        Sha1Digest(data, length, out);
    }
};
