// The client's dispatcher meets arbitrary packets: every parser reads its
// fields from bytes it cannot trust.
#include "DispatcherInput.h"

#include "net/NetIF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static NetIF net;
    DispatchFuzzInput(net, data, size);
    return 0;
}
