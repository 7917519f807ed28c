#include "app/GameConfig.h"
#include "app/LG.h"
#include "app/StartUp.h"
#include "tables/GameTables.h"
#include "tables/TableBinMode.h"

#include <string>

namespace {

// Whether one of the blank-separated words of the command line is `word`.
bool HasWord(int argc, char** argv, const std::string& word)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
        line += std::string(i > 1 ? " " : "") + argv[i];
    size_t at = 0;
    while ((at = line.find(word, at)) != std::string::npos) {
        const size_t end = at + word.size();
        if ((at == 0 || line[at - 1] == ' ') && (end == line.size() || line[end] == ' '))
            return true;
        at = end;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    RunStaticStartUp();
    LG_SetDir("log");
    if (HasWord(argc, argv, "table_bin"))
        return RunTableBinMode();
    LG("init", "gix started; configuration loaded\n");
    if (HasWord(argc, argv, "startgame")) {
        LoadGameTables();
        ReleaseGameTables();
    }
    return 0;
}
