// The login service's answer meets arbitrary bytes; a text it accepts is
// always within the library's limit.
#include "krv/LoginAnswer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A heap block of exactly the input's size, so a read past it shows.
    const std::unique_ptr<char[]> copy(new char[size]);
    std::copy(data, data + size, copy.get());
    int code = 0;
    std::string text;
    if (krv::ReadLoginAnswer(std::string_view(copy.get(), size), code, text) && text.size() > krv::kMaxAnswerText)
        __builtin_trap();
    return 0;
}
