/*
 * Keeps all chat lines in one list in order of arrival, with a table entry per channel that counts
 * its lines and points at its oldest. AddChatLine drops a channel's oldest line when the channel
 * is full and then appends the new one. Each CChatReader walks the shared list with its own mask
 * and position; the readers are registered so that dropping or clearing lines can move them off
 * iterators about to become invalid. CChatHistory is separate from the store and keeps distinct
 * texts with a browse cursor.
 */
#include "ui/social/ChatChannels.h"

#include "base/StringSet.h"
#include "ui/social/CCozeForm.h"

#include <algorithm>

namespace {

constexpr int kTextPlaceholderSpeaker = 2;
constexpr int kTextSwitchedOn = 500;
constexpr int kTextSwitchedOff = 501;
constexpr int kTextPlaceholderLine = 502;

std::vector<CChatReader*>& Readers()
{
    static std::vector<CChatReader*> s_Readers;
    return s_Readers;
}

stChatChannel MakeChannel(int bit, int nameId, const char* prefix)
{
    stChatChannel channel;
    channel.nBit = bit;
    channel.nNameId = nameId;
    channel.strPrefix = prefix;
    channel.itOldest = g_ChatLines.end();
    return channel;
}

// Relies on the table being ordered by bit number: 0x20 is bit 5 and gives index 6, the team
// entry. A value without a channel bit lands on entry 0.
stChatChannel* ChannelOf(int bit) { return &g_ChatChannel[static_cast<size_t>(GetChannelIndex(bit))]; }

// Private lines name the direction, as in "<To Ann>:hi" after the title. Other lines read
// "Ann:hi", and an empty speaker leaves out the colon too.
std::string DisplayLine(int channel, const std::string& speaker, const std::string& text, bool outgoing)
{
    std::string line = GetChannelTitle(channel);
    if (channel != kChannelPrivate) {
        line += speaker;
        if (!speaker.empty())
            line += ":";
    } else {
        line += (outgoing ? "<To " : "<From ") + speaker + ">:";
    }
    return line + text;
}

// The channel's oldest line leaves the store; readers standing on it step
// back to a line they have delivered, so they deliver the line after it next.
void DropOldestLine(stChatChannel& channel)
{
    const ChatLinePos dropped = channel.itOldest;
    // The successor is searched and the readers are moved while the dropped iterator is still
    // valid. Erasing from a std::list leaves the other positions intact.
    channel.itOldest = std::find_if(std::next(dropped), g_ChatLines.end(),
                                    [&](const stChatLine& line) { return line.nChannel == channel.nBit; });
    CChatReader::_OnLineDropped(dropped);
    g_ChatLines.erase(dropped);
    --channel.nLines;
}

} // namespace

// The store first: the table's positions point at its end.
std::list<stChatLine> g_ChatLines;

// The names are StringSet texts, read when asked, so a table loaded after
// start-up names them as well.
std::vector<stChatChannel> g_ChatChannel = {
    MakeChannel(kChannelNone, 0, ""),       MakeChannel(kChannelNoSender, 493, ""),
    MakeChannel(kChannelLocal, 494, ""),    MakeChannel(kChannelPrivate, 495, "@"),
    MakeChannel(kChannelWorld, 496, "*"),   MakeChannel(kChannelTrade, 497, "^"),
    MakeChannel(kChannelTeam, 299, "!"),    MakeChannel(kChannelGuild, 468, "%"),
    MakeChannel(kChannelNotice, 498, ""),   MakeChannel(kChannelSystem, 499, ""),
};

int GetChannelIndex(int bit)
{
    // The lowest set bit decides: 0x6 has bits 1 and 2 and gives 2, while 0x200 is above the nine
    // channels and gives 0.
    for (int i = 0; i < kChatChannelCount - 1; ++i)
        if (bit & (1 << i))
            return i + 1;
    return 0;
}

int GetChannelBit(int index)
{
    return index >= 0 && index < kChatChannelCount ? g_ChatChannel[static_cast<size_t>(index)].nBit : kChannelNone;
}

int GetChannelCount() { return kChatChannelCount; }

std::string GetChannelName(int bit)
{
    const int id = ChannelOf(bit)->nNameId;
    return id ? g_StringSet.GetString(id) : "";
}

std::string GetChannelTitle(int bit) { return "[" + GetChannelName(bit) + "]"; }

std::string GetChannelPrefix(int index)
{
    return index >= 0 && index < kChatChannelCount ? g_ChatChannel[static_cast<size_t>(index)].strPrefix : "";
}

uint32_t GetChannelColor(int bit) { return ChannelOf(bit)->dwColor; }

int SetChannelColor(int bit, uint32_t color)
{
    ChannelOf(bit)->dwColor = color;
    return GetChannelIndex(bit);
}

void AddChatLine(int channel, const std::string& speaker, const std::string& text, bool outgoing)
{
    stChatChannel& entry = *ChannelOf(channel);
    // Dropping first takes a full channel from 100 to 99 lines, and the new line brings it back to
    // 100. Other channels lose nothing.
    if (entry.nLines >= kMaxChannelLines)
        DropOldestLine(entry);
    // The display text is built once, at storing, so a later change of the channel's name does not
    // reach lines already held.
    g_ChatLines.push_back({channel, speaker, text, DisplayLine(channel, speaker, text, outgoing), outgoing});
    if (entry.nLines++ == 0)
        entry.itOldest = std::prev(g_ChatLines.end());
}

void ClearChatLines()
{
    g_ChatLines.clear();
    // Clearing invalidates every stored position, so the table and the readers must both be reset.
    // Names, prefixes and colours stay.
    for (stChatChannel& channel : g_ChatChannel) {
        channel.nLines = 0;
        channel.itOldest = g_ChatLines.end();
    }
    CChatReader::_RewindAll();
}

// The end position stands for nothing delivered yet, so the first MoveNext starts at the oldest
// line.
CChatReader::CChatReader() : m_itPos(g_ChatLines.end()) { Readers().push_back(this); }

CChatReader::~CChatReader()
{
    auto& readers = Readers();
    // A reader left in the registry would be written to after its destruction when the next line
    // is dropped.
    readers.erase(std::remove(readers.begin(), readers.end(), this), readers.end());
}

bool CChatReader::SetChannel(int bit, bool on, bool notice)
{
    if (IsChannel(bit) == on)
        return false;
    // Only the mask changes. Lines already passed under the old mask are not delivered by
    // MoveNext; that takes a new MoveFirst.
    m_nMask = on ? (m_nMask | bit) : (m_nMask & ~bit);
    if (notice) {
        const std::string text = GetChannelName(bit) + g_StringSet.GetString(on ? kTextSwitchedOn : kTextSwitchedOff);
        GUI::CCozeForm::GetInstance()->AddSysInfo(text.c_str());
    }
    return true;
}

bool CChatReader::MoveFirst()
{
    m_itPos = g_ChatLines.begin();
    m_bCurrent = !g_ChatLines.empty();
    if (!m_bCurrent)
        return false;
    return IsChannel(m_itPos->nChannel) || MoveNext();
}

bool CChatReader::MoveNext()
{
    if (g_ChatLines.empty())
        return false;
    // Works on a copy, so the position stays when no further line matches and a line added later
    // is still found from there.
    ChatLinePos it = m_itPos;
    if (it == g_ChatLines.end()) {
        it = g_ChatLines.begin();
        if (IsChannel(it->nChannel)) {
            m_itPos = it;
            m_bCurrent = true;
            return true;
        }
    }
    for (++it; it != g_ChatLines.end(); ++it)
        if (IsChannel(it->nChannel)) {
            m_itPos = it;
            m_bCurrent = true;
            return true;
        }
    return false;
}

stChatLine CChatReader::GetLine() const
{
    if (m_bCurrent && m_itPos != g_ChatLines.end())
        return *m_itPos;
    const std::string placeholder = g_StringSet.GetString(kTextPlaceholderLine);
    return {kChannelNoSender, g_StringSet.GetString(kTextPlaceholderSpeaker), placeholder, placeholder, false};
}

void CChatReader::_OnLineDropped(ChatLinePos dropped)
{
    for (CChatReader* reader : Readers()) {
        if (reader->m_itPos != dropped)
            continue;
        reader->m_bCurrent = false;
        // With lines A, B, C and a reader on B, dropping B puts it on A, and MoveNext goes on with
        // C. If A is dropped under a reader, it goes to the end position and starts again from the
        // new first line.
        reader->m_itPos = dropped == g_ChatLines.begin() ? g_ChatLines.end() : std::prev(dropped);
    }
}

void CChatReader::_RewindAll()
{
    for (CChatReader* reader : Readers()) {
        reader->m_bCurrent = false;
        reader->m_itPos = g_ChatLines.end();
    }
}

void CChatHistory::Add(const std::string& text)
{
    if (text.empty())
        return;
    const auto same = std::find(m_Texts.begin(), m_Texts.end(), text);
    if (same != m_Texts.end())
        m_Texts.erase(same);
    // With a, b, c stored, adding a gives b, c, a. The cursor is an index, so a cursor at 0 now
    // reads b.
    m_Texts.push_back(text);
    if (m_Texts.size() > m_nCapacity)
        m_Texts.pop_front();
    m_nCursor = std::min(m_nCursor, m_Texts.size() - 1);
}

void CChatHistory::Clear()
{
    m_Texts.clear();
    m_nCursor = 0;
}

bool CChatHistory::MoveFirst()
{
    m_nCursor = 0;
    return !m_Texts.empty();
}

bool CChatHistory::MoveNext()
{
    // Adding one to the cursor, instead of taking one from the size, keeps the test right for an
    // empty history, where the size is 0.
    if (m_nCursor + 1 >= m_Texts.size())
        return false;
    ++m_nCursor;
    return true;
}

bool CChatHistory::MoveLast()
{
    if (m_Texts.empty())
        return false;
    m_nCursor = m_Texts.size() - 1;
    return true;
}

bool CChatHistory::MovePrev()
{
    if (m_nCursor == 0 || m_Texts.empty())
        return false;
    --m_nCursor;
    return true;
}

std::string CChatHistory::GetCurrent() const { return m_nCursor < m_Texts.size() ? m_Texts[m_nCursor] : ""; }
