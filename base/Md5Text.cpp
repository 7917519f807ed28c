#include "base/Md5Text.h"

#include <md5.h>

#include <cstdio>
#include <cstring>

void GetMD5Hex(const char* text, char out[kMd5HexSize])
{
    if (!text)
        text = "";
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
    uint8_t digest[MD5_DIGEST_LENGTH];
    MD5Final(digest, &context);
    for (int i = 0; i < MD5_DIGEST_LENGTH; ++i)
        std::snprintf(out + 2 * i, 3, "%02X", digest[i]);
    // The digest of a password is as secret as the password.
    explicit_bzero(digest, sizeof(digest));
}
