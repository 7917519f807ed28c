/*
 * Saving runs in one pass: the UTC day gives the folder, the name is reduced to bytes a file name
 * can hold, and numbers are tried until a file can be created. The path of each try is kept in one
 * global string, which GetChatLogPath copies out.
 */
#include "ui/social/ChatLog.h"

#include "platform/Gbk.h"
#include "platform/Path.h"
#include "ui/social/IsValidName.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int kMaxFiles = 999;
constexpr size_t kMaxNameBytes = 32;
constexpr const char* kChatsFolder = "chats";

std::string g_strChatLogPath;

// Letters, digits and whole GBK characters stay; any other byte becomes "_",
// so no separator, dot or control byte of the peer's name reaches the path.
std::string FileNamePart(const std::string& name)
{
    std::string part;
    for (size_t i = 0; i < name.size();) {
        // With a valid second byte the pair is taken whole; otherwise the lead byte alone becomes
        // "_" and the next byte is judged anew.
        const bool pair = platform::IsLeadByte(name[i]) && i + 1 < name.size() && IsValidName(name.data() + i, 2);
        const size_t width = pair ? 2 : 1;
        // Measured before appending, so a pair is never split: at 31 bytes a further pair ends the
        // loop and the part stays at 31.
        if (part.size() + width > kMaxNameBytes)
            break;
        if (pair || IsValidName(name.data() + i, 1))
            part.append(name, i, width);
        else
            part += '_';
        i += width;
    }
    return part;
}

} // namespace

std::string ChatLogDayFolder(std::time_t now)
{
    std::tm utc{};
    gmtime_r(&now, &utc);
    char folder[64];
    std::snprintf(folder, sizeof(folder), "%s/%d-%d-%d", kChatsFolder, utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return folder;
}

bool SaveChatLog(const std::string& name, int count, const std::string& text)
{
    if (name.empty())
        return false;
    const std::string folder = ChatLogDayFolder(std::time(nullptr));
    // The parent comes first, since the day's folder lies inside it.
    platform::MakeDirectory(kChatsFolder);
    platform::MakeDirectory(folder);
    if (text.empty())
        return false;
    const std::string part = FileNamePart(name);
    for (int n = 1; n <= kMaxFiles; ++n) {
        char file[96];
        // Count 5 and the name "Bob" first give "/[5]Bob001.txt"; the longest result has 53
        // characters, so the buffer holds it.
        std::snprintf(file, sizeof(file), "/[%d]%s%03d.txt", count, part.c_str(), n);
        g_strChatLogPath = folder + file;
        if (platform::PathExists(g_strChatLogPath))
            continue;
        // "x": made here and now, never an existing file nor one made since.
        platform::FilePtr out(platform::OpenFile(g_strChatLogPath, "wbx"));
        if (!out)
            continue;
        return std::fwrite(text.data(), 1, text.size(), out.get()) == text.size();
    }
    return false;
}

std::string GetChatLogPath() { return g_strChatLogPath; }
