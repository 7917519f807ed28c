/*
 * Turns the game's paths into paths of this file system and does the file and folder operations on
 * them. ResolvePath walks a path component by component, tries each name as written and searches
 * the folder without regard to case only when that fails. The other public functions that touch
 * the disk resolve their argument through it first.
 */
#include "platform/Path.h"

#include "platform/GbkText.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The name of an entry of folder `dir` that equals `name` ignoring the case
// of its single-byte letters, or `name` itself when there is none.
std::string FindCaseless(const std::string& dir, const std::string& name)
{
    // An empty folder name stands for the current directory, as it does for a relative path's
    // first component.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return name;
    std::string found = name;
    while (dirent* e = ::readdir(d)) {
        // When several entries differ only in case, the first one readdir returns is taken; the
        // order is up to the file system.
        if (EqualNoCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

std::string Join(const std::string& dir, const std::string& name)
{
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}

} // namespace

std::string ResolvePath(std::string_view path)
{
    const std::string slashed = ReplaceChar(path, '\\', '/');

    std::string result;
    size_t pos = 0;
    if (!slashed.empty() && slashed[0] == '/') {
        result.push_back('/');
        pos = 1;
    }
    // Cleared at the first component that is not found, since nothing below it can be looked up;
    // the rest is then kept as written. With only "data" on disk, "Data\new\X.txt" becomes
    // "data/new/X.txt".
    bool resolving = true;
    while (pos <= slashed.size()) {
        size_t next = slashed.find('/', pos);
        if (next == std::string::npos)
            next = slashed.size();
        std::string part = slashed.substr(pos, next - pos);
        const bool last = next >= slashed.size();
        // "." and ".." are joined as they stand and left for the file system to follow. An empty
        // part comes from a doubled or a final separator: "a//b" passes through "a/" and ends as
        // "a/b".
        if (part.empty() || part == "." || part == "..") {
            if (!part.empty())
                result = Join(result, part);
            else if (!last && !result.empty() && result.back() != '/')
                result += '/';
        } else {
            std::string candidate = Join(result, part);
            if (resolving && !Exists(candidate)) {
                candidate = Join(result, FindCaseless(result, part));
                resolving = Exists(candidate);
            }
            result = std::move(candidate);
        }
        if (last)
            break;
        pos = next + 1;
    }
    // Keeps a final separator, which the loop leaves out: "Data\" becomes "data/" when the folder
    // is called "data".
    if (!slashed.empty() && slashed.back() == '/' && (result.empty() || result.back() != '/'))
        result += '/';
    return result;
}

FILE* OpenFile(std::string_view path, const char* mode)
{
    return std::fopen(ResolvePath(path).c_str(), mode);
}

bool PathExists(std::string_view path) { return Exists(ResolvePath(path)); }

bool IsDirectory(std::string_view path)
{
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(std::string_view path)
{
    const std::string resolved = ResolvePath(path);
    if (::mkdir(resolved.c_str(), 0755) == 0)
        return true;
    // mkdir also fails when the folder already exists, which counts as success here; a plain file
    // of that name does not.
    return IsDirectory(resolved);
}

bool MakeDirectories(std::string_view path)
{
    size_t separator = FindAnyChar(path, "/\\");
    // In "C:\a\b" the separator at 2 follows ':', so the search moves on to the one at 4 and "C:"
    // itself is not passed to MakeDirectory.
    if (separator != std::string_view::npos && separator > 0 && path[separator - 1] == ':')
        separator = FindAnyChar(path, "/\\", separator + 1);
    for (; separator != std::string_view::npos; separator = FindAnyChar(path, "/\\", separator + 1)) {
        // Skips the empty name before a leading '/' and the repeat in "a//b", where the second cut
        // gives "a/". Results are not checked here, because the final call on the whole path
        // decides.
        const std::string_view folder = path.substr(0, separator);
        if (!folder.empty() && !EndsInSeparator(folder))
            MakeDirectory(folder);
    }
    return path.empty() || MakeDirectory(path);
}

bool EndsInSeparator(std::string_view path)
{
    // Searches from the front, because whether a byte 0x5C is a separator or a trail byte depends
    // on the bytes before it.
    size_t last = std::string_view::npos;
    for (size_t found = FindAnyChar(path, "/\\"); found != std::string_view::npos;
         found = FindAnyChar(path, "/\\", found + 1))
        last = found;
    return !path.empty() && last == path.size() - 1;
}

bool RemoveFile(std::string_view path) { return ::unlink(ResolvePath(path).c_str()) == 0; }

std::vector<DirEntry> ListDirectory(std::string_view path)
{
    std::vector<DirEntry> entries;
    const std::string dir = ResolvePath(path);
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return entries;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        // stat follows symbolic links, so a link to a folder is listed as a folder. An entry whose
        // stat fails is still listed, as no folder.
        const bool isDir = ::stat(Join(dir, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entries.push_back({name, isDir});
    }
    ::closedir(d);
    return entries;
}

} // namespace platform
