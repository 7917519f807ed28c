#pragma once
// Small model texts for the engine tests, and a working folder of the test's
// own (made empty, entered, left and removed with the test) for files.
#include <filesystem>
#include <string>

namespace enginetest {

// A skeleton of 1 x 1 x 2 metres with dummies 0 (chest) and 9 (right hand).
inline const char* kSkeletonText =
    "lab 1\n"
    "# a walker\n"
    "name Walker\n"
    "frames 120\n"
    "box 1 1 2\n"
    "dummy 0 0 0 1.5\n"
    "dummy 9 0.5 0 1\n"
    "end\n";

// A sword with its grip as dummy 0, a second texture stage and a turn.
inline const char* kSwordText =
    "lgo 1\n"
    "shape box\n"
    "size 0.1 0.1 1\n"
    "colour ffd0d0e0\n"
    "offset 0 0 0.5\n"
    "vertex 2\n"
    "dummy 0 0 0 0.1\n"
    "height 1.2\n"
    "stage1 1\n"
    "anim rotz 60\n"
    "end\n";

// Two parts (a floor with a box, a roof), a chair.
inline const char* kHouseText =
    "lmo 1\n"
    "part 0 4 4 1 0 0 0.5 ff806040\n"
    "bbox 0 0 0 0.5 2 2 0.5\n"
    "part 3 4 4 1 0 0 3 ff903020\n"
    "helper chair 1 0 1 90\n"
    "mesh block -2 -2 1 2 -2 1 2 2 1\n"
    "mesh terrain -2 -2 3.5 2 2 3.5 -2 2 3.5\n"
    "mesh block -2 -2 1 2 2 1 -2 2 1\n"
    "end\n";

class WorkDir {
public:
    explicit WorkDir(const std::string& name);
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    // Writes a file under the folder (its folders made).
    void Write(const std::string& path, const std::string& text) const;

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_previous;
};

} // namespace enginetest
