#pragma once
// One fuzz input read as a scene-object file: the bytes are written to the
// given path, opened outside editor mode (nothing is written back) and every
// section is read. The fuzz target and the test that replays the saved
// corpus under the address sanitizer share it.
#include <cstddef>
#include <cstdint>

// The records read from all sections, or -1 when the file is refused. A
// section that gives more records than its block or the caller's array
// holds stops the program.
long ReadSceneObjFuzzInput(const uint8_t* data, size_t size, const char* path);
