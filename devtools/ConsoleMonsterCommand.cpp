#include "devtools/ConsoleMonsterCommand.h"

namespace {

MonsterCommandWords g_LastMonsterCommand;

} // namespace

const char* ConsoleMonsterCommand(const char* word0, const char* word1, const char* word2)
{
    g_LastMonsterCommand.words[0] = word0 ? word0 : "";
    g_LastMonsterCommand.words[1] = word1 ? word1 : "";
    g_LastMonsterCommand.words[2] = word2 ? word2 : "";
    ++g_LastMonsterCommand.calls;
    return "";
}

const MonsterCommandWords& GetLastMonsterCommand() { return g_LastMonsterCommand; }
