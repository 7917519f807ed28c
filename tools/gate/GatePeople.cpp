/*
 * Looks people up in the world's list by name, role or id, and translates between job names and
 * job numbers. The lookups share one linear search, so the first match wins, and a miss yields an
 * empty person instead of a null.
 */
#include "tools/gate/GatePeople.h"

#include "tables/GameRules.h"
#include "tools/gate/GateSkills.h"

#include <algorithm>

namespace gixgate {

namespace {

template <class Matches>
const GatePerson& FindPerson(const GatePeople& people, Matches matches)
{
    // Static, because callers receive a reference that must outlive this call.
    static const GatePerson nobody{};
    const auto found = std::find_if(people.begin(), people.end(), matches);
    return found == people.end() ? nobody : *found;
}

} // namespace

const GatePerson& GatePersonNamed(const GatePeople& people, std::string_view name)
{
    return FindPerson(people, [name](const GatePerson& person) { return person.name == name; });
}

std::optional<int32_t> GateJobNumber(std::string_view jobName)
{
    // The job table names every number past its last job after job 0, so
    // the first number named so ends it.
    for (int32_t job = 0; job == 0 || std::string_view(GetJobName(job)) != GetJobName(0); ++job)
        if (jobName == GetJobName(job))
            return job;
    return std::nullopt;
}

// An empty role matches the first person who has none.
const GatePerson& GatePersonWithRole(const GatePeople& people, std::string_view role)
{
    return FindPerson(people, [role](const GatePerson& person) { return person.role == role; });
}

const GatePerson& GatePersonWithId(const GatePeople& people, uint32_t id)
{
    return FindPerson(people, [id](const GatePerson& person) { return person.id == id; });
}

int32_t GateJobOf(const GatePeople& people, std::string_view name)
{
    const GatePerson& person = GatePersonNamed(people, name);
    // An empty name marks the placeholder for a missing person, whose job 0 would otherwise pass
    // for a real one.
    return person.name.empty() ? kGateJob : person.job;
}

const char* GateJobNameOf(const GatePeople& people, std::string_view name)
{
    return GetJobName(GateJobOf(people, name));
}


} // namespace gixgate
