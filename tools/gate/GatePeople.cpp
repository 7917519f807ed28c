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

std::optional<int32_t> GateJobNumber(std::string_view jobName)
{
    // The job table names every number past its last job after job 0, so
    // the first number named so ends it.
    for (int32_t job = 0; job == 0 || std::string_view(GetJobName(job)) != GetJobName(0); ++job)
        if (jobName == GetJobName(job))
            return job;
    return std::nullopt;
}

uint16_t GateLevelOf(std::string_view name)
{
    const GatePerson* person = Person(name);
    return person ? person->level : 0;
}

} // namespace gixgate
