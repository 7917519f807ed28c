/*
 * Computes a SHA-1 digest in one call; data may be null when length is 0.
 */
#include "base/Sha1.h"

#include <sha1.h>

static_assert(SHA1_DIGEST_LENGTH == kSha1DigestSize);

void Sha1Digest(const void* data, size_t length, uint8_t out[kSha1DigestSize])
{
    SHA1_CTX context;
    SHA1Init(&context);
    if (length > 0)
        SHA1Update(&context, static_cast<const uint8_t*>(data), length);
    SHA1Final(out, &context);
}
