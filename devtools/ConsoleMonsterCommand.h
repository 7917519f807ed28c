#pragma once
// The monster spawn-script words of the developer console: every line whose
// first word is no console command ends here, and the text returned is the
// line's reply.
#include <string>

// FIXME: the spawn-script words come with the monster spawn scripts; until
// then every line gets an empty reply and the words are only kept.
const char* ConsoleMonsterCommand(const char* word0, const char* word1, const char* word2);

// The words of the last line handed over, and how many lines came.
struct MonsterCommandWords {
    std::string words[3];
    int calls = 0;
};
const MonsterCommandWords& GetLastMonsterCommand();
