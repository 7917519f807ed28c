// The scene-object file's reader meets arbitrary bytes: a damaged header,
// index or block is refused or read within the file and the caller's array.
#include "SceneObjFileInput.h"

#include "base/LG.h"

#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Refusals are expected here; their log lines would only slow the run.
    static const bool quiet = (LG_Enable(false), true);
    (void)quiet;
    static const std::string path = "fuzz_scene_obj_" + std::to_string(::getpid()) + ".obj";
    ReadSceneObjFuzzInput(data, size, path.c_str());
    return 0;
}
