#include "devtools/ConsoleEffectTests.h"

namespace {

EffectTestRequest g_EffectTest;
EffectTestRequest g_SkillEffectTest;

bool Keep(EffectTestRequest& request, int first, int last, int repeat)
{
    request.first = first;
    request.last = last;
    request.repeat = repeat;
    ++request.calls;
    return true;
}

} // namespace

bool ConsoleTestEffect(int first, int last, int repeat) { return Keep(g_EffectTest, first, last, repeat); }

bool ConsoleTestSkillEffect(int first, int last, int repeat) { return Keep(g_SkillEffectTest, first, last, repeat); }

const EffectTestRequest& GetLastEffectTest() { return g_EffectTest; }

const EffectTestRequest& GetLastSkillEffectTest() { return g_SkillEffectTest; }
