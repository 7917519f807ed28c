/*
 * Opens files as SDL streams and checks data-supplied names part by part.
 */
#include "engine/VLFileRW.h"

#include "platform/Path.h"

#include <SDL.h>

#include <cstdio>

namespace Vexlor {

SDL_RWops* OpenFileRW(const std::string& path, const char* mode)
{
    FILE* f = platform::OpenFile(path, mode);
    if (!f)
        return nullptr;
    // The 1 makes the stream own f; if no stream is made, f must be closed here.
    SDL_RWops* rw = SDL_RWFromFP(f, 1);
    if (!rw)
        std::fclose(f);
    return rw;
}

bool StaysInFolder(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        // Only a whole part equal to ".." is refused: "a/../b" fails, "a..b" passes.
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace Vexlor
