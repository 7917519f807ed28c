/*
 * Writes the input to a file, opens it as a scene-object file and reads its sections in turn,
 * adding up their records.
 */
#include "SceneObjFileInput.h"

#include "world/CSceneObjFile.h"

#include <algorithm>
#include <cstdio>

namespace {

bool WriteInput(const uint8_t* data, size_t size, const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    // The file is closed even after a short write, and the close counts too, since buffered bytes
    // may fail only then.
    return std::fclose(file) == 0 && written;
}

} // namespace

long ReadSceneObjFuzzInput(const uint8_t* data, size_t size, const char* path)
{
    if (!WriteInput(data, size, path))
        return -1;
    CSceneObjFile file;
    if (!file.Open(path, true))
        return -1;
    const SceneObjFileHeader& header = file.GetHeader();
    const long sections = long(header.nSectionCntX) * header.nSectionCntY;
    // The smaller limit rules: the file's own block size or the array's.
    const int most = std::min(header.nSectionObjNum, CSceneObjFile::kMaxSectionObjs);
    long records = 0;
    for (long section = 0; section < sections; ++section) {
        SceneObjInfo read[CSceneObjFile::kMaxSectionObjs];
        int count = 0;
        // An unreadable section adds nothing and the loop goes on.
        if (!file.ReadSection(int(section), read, &count))
            continue;
        if (count < 0 || count > most)
            __builtin_trap();
        records += count;
    }
    return records;
}
