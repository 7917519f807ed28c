#pragma once
// Game files opened for the SDL libraries: the path goes through platform's
// file lookup like every other game path, and SDL gets a stream that closes
// the file with itself.
#include <string>

struct SDL_RWops;

namespace Vexlor {

// Null when the file cannot be opened; the caller logs what it was for.
SDL_RWops* OpenFileRW(const std::string& path, const char* mode);

// Whether a file name that data gives stays inside the folder it is looked
// up in: not empty, not absolute, and no ".." among its parts ('\' counts
// as '/').
bool StaysInFolder(const std::string& name);

} // namespace Vexlor
