#pragma once
// The base of the library's small pooled tasks: a finished task goes back
// to its pool instead of being deleted.
#include "jzr/PreAlloc.h"
#include "jzr/Task.h"

namespace jzr {

class PreAllocTask : public PreAllocStru, public Task {
public:
    explicit PreAllocTask(size_t size) : PreAllocStru(size) {}

    void Free() override { PreAllocStru::Free(); }
};

} // namespace jzr
