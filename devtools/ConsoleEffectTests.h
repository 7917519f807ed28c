#pragma once
// The console's effect tests: "testeffect" plays the scene effects of an id
// range around the main character, "testskilleffect" checks every skill's
// effect ids against the effect tables and plays the effects of a range of
// skills the way a cast shows them. Main thread only; both hide the console
// and draw frames from inside the console handler.
struct CSkillRecord;

// Logs on "skillinfoerror" when the effect id of the skill names no effect
// record, or an effect file that carries the marker text. Ids 1000 to 1999
// are single effects (id - 1000), 2000 to 2999 effect groups (id - 2000),
// every other id a scene effect. Nothing for a null skill or an id below 1.
void CheckSkillEffectFile(const CSkillRecord* skill, int effectId);

// False when the test could not run (no scene, or no main character for the
// skill test): the console then replies with an empty text.
bool ConsoleTestEffect(int first, int last, int repeat);
bool ConsoleTestSkillEffect(int first, int last, int repeat);
