#pragma once
// The console commands that change the main character's hand items and
// their refine looks, put an effect on it, copy it, play pose lists and
// create characters by type. Each takes the whole console line (word 0 is
// the command) and does nothing without what it needs (a main character,
// an item in the hand, a record, a free effect node).
class ConsoleLine;

// The hand words: "left" is slot 6, "right" slot 9.
constexpr int kConsoleLeftHand = 6;
constexpr int kConsoleRightHand = 9;

void ConsoleRefine(const ConsoleLine& line);
void ConsoleForge(const ConsoleLine& line);
void ConsoleTake(const ConsoleLine& line);
void ConsoleCopy(const ConsoleLine& line);
void ConsoleChaEffect(const ConsoleLine& line);
void ConsolePlayPose(const ConsoleLine& line);
void ConsolePlayAllPose(const ConsoleLine& line);
void ConsoleCreateCha(const ConsoleLine& line);
