#include "tools/gate/GatePeople.h"

#include "tables/GameRules.h"
#include "tools/gate/GateSkills.h"

namespace gixgate {

int32_t GateJobOf(std::string_view name)
{
    for (const GatePerson& person : kGatePeople)
        if (name == person.name)
            return person.job;
    return kGateJob;
}

const char* GateJobNameOf(std::string_view name) { return GetJobName(GateJobOf(name)); }

} // namespace gixgate
