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
    SDL_RWops* rw = SDL_RWFromFP(f, 1);
    if (!rw)
        std::fclose(f);
    return rw;
}

} // namespace Vexlor
