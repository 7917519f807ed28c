#pragma once
// Paths as the game writes them ("user\system.ini", "Scripts\Table\X.txt")
// mapped onto this file system: backslashes become slashes, and an existing
// file or folder is found whatever the letter case of its name, as Windows
// finds it. Every open, create and listing of a game path goes through here.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The path with '/' separators and each existing component in its on-disk case.
// Components that do not exist yet are kept as written.
std::string ResolvePath(std::string_view path);

FILE* OpenFile(std::string_view path, const char* mode);

// An open file that closes itself.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

bool PathExists(std::string_view path);
bool IsDirectory(std::string_view path);

// Creates one folder; true when it exists afterwards.
bool MakeDirectory(std::string_view path);

// Creates every missing folder of the path, one level at a time. Folders
// are separated by '/' or '\\' (a trail byte 0x5C of a two-byte character
// separates nothing), and a drive prefix such as "C:" is passed over. True
// when the whole path is a folder afterwards.
bool MakeDirectories(std::string_view path);

// Whether the path's last character is '/' or '\\'; the trail byte 0x5C of
// a two-byte character at the end is no separator.
bool EndsInSeparator(std::string_view path);

bool RemoveFile(std::string_view path);

struct DirEntry {
    std::string name;
    bool isDirectory = false;
};

// The entries of a folder without "." and ".."; empty when it cannot be read.
std::vector<DirEntry> ListDirectory(std::string_view path);

} // namespace platform
