/*
 * Wraps file checks, text splitting, number reading and the hardware address lookup in small
 * functions that keep no state between calls. Null paths, files and texts are answered here,
 * before the platform or C library sees them. Both splitters empty the caller's list first, so an
 * early return leaves no parts from an earlier call.
 */
#include "base/Utils.h"

#include "platform/GbkText.h"
#include "platform/Path.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

bool IsFileExist(const char* path)
{
    if (!path)
        return false;
    FILE* file = platform::OpenFile(path, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool MakeDirPath(const char* path)
{
    if (path)
        platform::MakeDirectories(path);
    return true;
}

int GetOpenFileSize(FILE* file)
{
    if (!file)
        return -1;
    const long position = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, position, SEEK_SET);
    // ftell gives -1 on failure; that and a size too large for int both come back as -1.
    return size < 0 || size > INT_MAX ? -1 : static_cast<int>(size);
}

void RemoveTabs(std::string& text) { std::erase(text, '\t'); }

int SplitStringBy(const char* text, std::vector<std::string>& out, int maxParts, char sep)
{
    out.clear();
    if (!text)
        return 0;
    out = platform::SplitText(text, std::string_view(&sep, 1), static_cast<size_t>(std::max(maxParts, 0)));
    return static_cast<int>(out.size());
}

int SplitString(const char* text, std::vector<std::string>& out, int maxParts, char sep1, char sep2)
{
    out.clear();
    if (!text || !*text)
        return 0;
    // A single character is returned whole even when it is a separator: "," split at ',' gives one
    // part, ",".
    if ((sep1 == 0 && sep2 == 0) || text[1] == '\0') {
        out.emplace_back(text);
        return 1;
    }
    // With just one distinct separator left, the nonzero one is used, so a zero byte never counts
    // as a separator here.
    if (sep1 == 0 || sep2 == 0 || sep1 == sep2)
        return SplitStringBy(text, out, maxParts, sep1 ? sep1 : sep2);
    const char separators[] = {sep1, sep2};
    out = platform::SplitText(text, std::string_view(separators, 2), static_cast<size_t>(std::max(maxParts, 0)));
    return static_cast<int>(out.size());
}

int Str2Int(std::string text) { return static_cast<int>(platform::ReadLeadingNumber(text, INT_MIN, INT_MAX)); }

float Str2Float(std::string text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

std::string GetAdapterMacText()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    std::string text;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_PACKET || (it->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
        unsigned char address[8] = {};
        // The buffer starts zeroed, so a six-byte Ethernet address leaves the last two pairs as
        // "00-00"; longer addresses are cut at eight bytes.
        std::memcpy(address, link->sll_addr, std::min<size_t>(link->sll_halen, sizeof(address)));
        char pair[4];
        for (size_t i = 0; i < sizeof(address); ++i) {
            std::snprintf(pair, sizeof(pair), "%.2X", address[i]);
            text += pair;
            if (i + 1 < sizeof(address))
                text += '-';
        }
        // Only the first matching adapter counts; leaving by break still reaches freeifaddrs.
        break;
    }
    freeifaddrs(list);
    return text;
}
