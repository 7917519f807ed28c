#pragma once
// The chat channels. Every chat line belongs to one channel, and every
// channel is one bit: 0x1 lines without sender, 0x2 local, 0x4 private, 0x8
// world, 0x10 trade, 0x20 team, 0x40 guild, 0x80 the program's own notices,
// 0x100 the server's system lines. The UI script chooses the colour each
// channel's lines show in. Main thread only.
//
// FIXME: only the colours are kept yet; the channel names, prefixes and the
// line store come with the chat box.
#include <array>
#include <cstdint>

constexpr int kChatChannelCount = 10;
// Every channel's lines are white until the script colours them.
constexpr uint32_t kDefaultChannelColor = 0xFFFFFFFF;

inline std::array<uint32_t, kChatChannelCount> g_ChatChannelColor = [] {
    std::array<uint32_t, kChatChannelCount> colors{};
    colors.fill(kDefaultChannelColor);
    return colors;
}();

// One more than the number of the lowest of the nine channel bits set; 0
// when none is.
inline int GetChannelIndex(int bit)
{
    for (int i = 0; i < kChatChannelCount - 1; ++i)
        if (bit & (1 << i))
            return i + 1;
    return 0;
}

// Returns the channel's index.
inline int SetChannelColor(int bit, uint32_t color)
{
    const int index = GetChannelIndex(bit);
    g_ChatChannelColor[static_cast<size_t>(index)] = color;
    return index;
}

inline uint32_t GetChannelColor(int bit) { return g_ChatChannelColor[static_cast<size_t>(GetChannelIndex(bit))]; }
