#include "tools/gate/GatePeople.h"

#include "tables/GameRules.h"
#include "tools/gate/GateSkills.h"

namespace gixgate {

namespace {

const GatePerson* Person(std::string_view name)
{
    for (const GatePerson& person : kGatePeople)
        if (name == person.name)
            return &person;
    return nullptr;
}

} // namespace

int32_t GateJobOf(std::string_view name)
{
    const GatePerson* person = Person(name);
    return person ? person->job : kGateJob;
}

const char* GateJobNameOf(std::string_view name) { return GetJobName(GateJobOf(name)); }

uint16_t GateLevelOf(std::string_view name)
{
    const GatePerson* person = Person(name);
    return person ? person->level : 0;
}

} // namespace gixgate
