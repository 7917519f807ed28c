// The readers of the character blocks meet arbitrary bytes: every field of a
// server message comes from outside.
#include "ChaReadersInput.h"

#include "net/NetIF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static NetIF net;
    ReadChaBlockFuzzInput(net, data, size);
    return 0;
}
