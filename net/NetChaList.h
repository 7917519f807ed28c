#pragma once
// One character of an account as the login reply and the end-of-play reply
// list it: what the selection scene places on its stage.
#include "tables/LookRecord.h"

#include <cstdint>
#include <string>

struct NetChaListEntry {
    std::string strName;
    std::string strJob;
    uint16_t sLevel = 0;
    stNetChangeChaPart look{};
};
