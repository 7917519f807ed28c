// The parsers of the server's texts, notices and questions, the ping value
// and the explored-area mask.
#include "net/ChatHandlers.h"
#include "net/NetParsers.h"
#include "net/TextHandlers.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "world/MoveValues.h"

#include <string>

namespace {

enum : int {
    // Text ids of the two notice templates that the parsers below fill in.
    kTextNoticeA = 308,
    kTextNoticeB = 309,
};

// The message box holds 255 characters; the notices are built in 512
// bytes; the centre-screen text takes 1023 characters.
constexpr size_t kMessageBoxBytes = 255;
// One byte less than the 512, which leaves room for the terminator.
constexpr size_t kNoticeBytes = 511;
constexpr size_t kScreenTextBytes = 1023;

// ReadString can return null, which a std::string must not be built from; the caller gets an empty
// text instead.
std::string ReadText(RPacket& packet)
{
    const char* text = packet.ReadString();
    return text ? text : "";
}

} // namespace

int SC_Message(RPacket& packet)
{
    const char* text = packet.ReadString();
    // An unreadable text shows no box, yet the packet still counts as handled.
    if (text)
        ShowServerMsgBox(CutText(text, kMessageBoxBytes).c_str());
    return 1;
}

int SC_Notify(RPacket& packet)
{
    // The leading number is read only to reach the notice id behind it.
    packet.ReadLong();
    NetNotify(static_cast<int>(packet.ReadLong()));
    return 1;
}

// The template takes its arguments in another order than the wire's.
int SC_NoticeFormatA(RPacket& packet)
{
    packet.ReadLong();
    const std::string a = ReadText(packet);
    const std::string b = ReadText(packet);
    const int x = static_cast<int>(packet.ReadLong());
    const int y = static_cast<int>(packet.ReadLong());
    const int z = static_cast<int>(packet.ReadLong());
    // The wire order a, b, x, y, z becomes a, z, b, x, y: numbers sent as 1, 2, 3 reach the
    // template as 3 before b, then 1 and 2 after it.
    NetSysInfo(CutText(FormatMessageText(Text(kTextNoticeA), a, z, b, x, y), kNoticeBytes).c_str());
    return 1;
}

int SC_NoticeFormatB(RPacket& packet)
{
    packet.ReadLong();
    // This string is not shown, but it must be read or b would take its text.
    packet.ReadString();
    const std::string b = ReadText(packet);
    const int x = static_cast<int>(packet.ReadLong());
    NetSysInfo(CutText(FormatMessageText(Text(kTextNoticeB), b, x), kNoticeBytes).c_str());
    return 1;
}

int SC_HudNotice(RPacket& packet)
{
    const int value = static_cast<int>(packet.ReadLong());
    const std::string text = ReadText(packet);
    const int kind = packet.ReadChar();
    // Tested after the last read, so a shortage in any of the three fields drops the question
    // before it is asked.
    if (packet.IsBad()) {
        LG("protocol", "SC_HudNotice: the packet is short; the question is dropped\n");
        return 0;
    }
    NetReliveAsk(value, kind, text.c_str());
    return 1;
}

int SC_PingStat(RPacket& packet)
{
    RecordPing(static_cast<int>(packet.ReadLong()));
    return 1;
}

int SC_MapMask(RPacket& packet)
{
    packet.ReadLong();
    if (packet.ReadChar() == 0) {
        NetMapMask(nullptr, 0);
        return 1;
    }
    uint16_t length = 0;
    const char* block = packet.ReadSequence(length);
    // A failed read passes a non-null pointer with length 0, because null would mean "no mask" and
    // close the big map. NetMapMask then refuses it as shorter than its header.
    NetMapMask(reinterpret_cast<const uint8_t*>(block ? block : ""), block ? length : 0);
    return 1;
}

int SC_ScreenText(RPacket& packet)
{
    if (g_pGameApp)
        g_pGameApp->ShowMidText("%s", CutText(ReadText(packet), kScreenTextBytes).c_str());
    // The text goes through "%s", so a percent sign sent by the server is shown and not taken as a
    // format.
    return 1;
}

int SC_Ignored(RPacket& packet)
{
    packet.ReadLong();
    return 1;
}
