#pragma once
// The console's effect tests: "testeffect" plays the scene effects of an id
// range around the main character, "testskilleffect" checks and plays the
// effects of a range of skills. Each is false when it could not run (no
// scene, or no main character for the skill test): the console then replies
// with an empty text.
// FIXME: the tests come with the console's effect tests; until then they
// keep the range they were given and report that they ran.

struct EffectTestRequest {
    int first = 0;
    int last = 0;
    int repeat = 0;
    int calls = 0;
};

bool ConsoleTestEffect(int first, int last, int repeat);
bool ConsoleTestSkillEffect(int first, int last, int repeat);
const EffectTestRequest& GetLastEffectTest();
const EffectTestRequest& GetLastSkillEffectTest();
