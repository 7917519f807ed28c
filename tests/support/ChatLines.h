#pragma once
// What the chat line store holds, for the tests of windows and actions that
// tell the player something in the chat box. For game-layer tests only.
#include "ui/social/ChatChannels.h"

#include <string>
#include <vector>

namespace testsupport {

// The texts of the stored lines of one channel, oldest first; by default
// the program's own notices.
inline std::vector<std::string> ChatTexts(int channel = kChannelNotice)
{
    std::vector<std::string> texts;
    for (const stChatLine& line : g_ChatLines)
        if (line.nChannel == channel)
            texts.push_back(line.strText);
    return texts;
}

} // namespace testsupport
