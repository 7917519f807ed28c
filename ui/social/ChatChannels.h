#pragma once
// The chat channels and the one store of chat lines. Every chat line belongs
// to one channel, and every channel is one bit: 0x1 lines without sender,
// 0x2 local, 0x4 private, 0x8 world, 0x10 trade, 0x20 team, 0x40 guild, 0x80
// the program's own notices, 0x100 the server's system lines. The store
// holds at most 100 lines of each channel; readers walk it for one list each
// through a channel mask. Main thread only.
#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

constexpr int kChatChannelCount = 10;
// The nine channel bits together.
constexpr int kAllChatChannels = 511;
constexpr int kMaxChannelLines = 100;
// Every channel's lines are white until the script colours them.
constexpr uint32_t kDefaultChannelColor = 0xFFFFFFFF;

enum eChatChannel : int {
    kChannelNone = 0,
    kChannelNoSender = 0x1,
    kChannelLocal = 0x2,
    kChannelPrivate = 0x4,
    kChannelWorld = 0x8,
    kChannelTrade = 0x10,
    kChannelTeam = 0x20,
    kChannelGuild = 0x40,
    kChannelNotice = 0x80,
    kChannelSystem = 0x100,
};

struct stChatLine {
    int nChannel = kChannelNone;
    std::string strSpeaker;
    std::string strText;
    // What the lists show: the bracketed channel name, the speaker and the text.
    std::string strDisplay;
    bool bOutgoing = false;
};

using ChatLinePos = std::list<stChatLine>::iterator;

struct stChatChannel {
    int nBit = kChannelNone;
    // The StringSet text of the name; 0 for the nameless channel 0.
    int nNameId = 0;
    uint32_t dwColor = kDefaultChannelColor;
    std::string strPrefix;
    int nLines = 0;
    // The channel's oldest line; the store's end while it holds none.
    ChatLinePos itOldest;
};

extern std::list<stChatLine> g_ChatLines;
extern std::vector<stChatChannel> g_ChatChannel;

// One more than the number of the lowest of the nine channel bits set; 0
// when none is.
int GetChannelIndex(int bit);
int GetChannelBit(int index);
int GetChannelCount();
std::string GetChannelName(int bit);
// "[" + name + "]".
std::string GetChannelTitle(int bit);
std::string GetChannelPrefix(int index);
uint32_t GetChannelColor(int bit);
// Returns the channel's index.
int SetChannelColor(int bit, uint32_t color);

// Stores a line; the channel's oldest line goes when it holds 100 already.
// The caller then lets the chat box pull the new line into its lists.
void AddChatLine(int channel, const std::string& speaker, const std::string& text, bool outgoing);
// Empties the store and rewinds every reader.
void ClearChatLines();

// A cursor over the store for one display list.
class CChatReader {
public:
    CChatReader();
    ~CChatReader();
    CChatReader(const CChatReader&) = delete;
    CChatReader& operator=(const CChatReader&) = delete;

    void SetMask(int mask) { m_nMask = mask; }
    int GetMask() const { return m_nMask; }
    bool IsChannel(int bit) const { return (m_nMask & bit) != 0; }
    // False, and nothing done, when the channel is already in that state.
    // With notice, the chat box shows the channel's name and text 500 (on)
    // or 501 (off).
    bool SetChannel(int bit, bool on, bool notice);

    bool MoveFirst();
    bool MoveNext();
    // The line delivered last, or the placeholder line on channel 0x1.
    stChatLine GetLine() const;

    // The store moves a reader off a line it drops.
    static void _OnLineDropped(ChatLinePos dropped);
    static void _RewindAll();

private:
    bool m_bCurrent = false;
    int m_nMask = kAllChatChannels;
    ChatLinePos m_itPos;
};

// A short list of texts, oldest first, with a browse cursor.
class CChatHistory {
public:
    explicit CChatHistory(uint16_t capacity) : m_nCapacity(capacity) {}

    // An equal entry moves to the newest end; the oldest goes when full.
    // The cursor does not move.
    void Add(const std::string& text);
    void Clear();
    int GetCount() const { return static_cast<int>(m_Texts.size()); }
    bool MoveFirst();
    bool MoveNext();
    bool MoveLast();
    bool MovePrev();
    // Empty when the history is.
    std::string GetCurrent() const;
    const std::deque<std::string>& GetTexts() const { return m_Texts; }

private:
    std::deque<std::string> m_Texts;
    size_t m_nCursor = 0;
    uint16_t m_nCapacity;
};
