#include "tools/gate/GateRequests.h"

#include <cstdint>
#include <map>

namespace gixgate {

namespace {

// Field layouts by letter: b byte, s short, l long, t string.
const std::map<uint16_t, const char*>& PlainLayouts()
{
    static const std::map<uint16_t, const char*> layouts = {
        {7, ""},       {10, "b"},    {11, "sb"},   {18, "t"},    {20, "sssss"}, {21, "bll"},
        {22, "b"},     {23, "llbb"}, {24, "b"},    {26, "b"},    {31, ""},     {32, "t"},     {34, "b"},
        {312, "bl"},   {313, "bl"},  {315, "bl"},  {316, "blbbbb"}, {317, "bl"}, {318, "bl"},   {319, "blbl"},
        {326, "s"},    {327, "s"},   {331, "l"},   {332, "lbb"}, {333, ""},    {338, "tbbbb"}, {339, "bbbb"},
        {340, ""},     {341, "lb"},  {342, "lb"},  {343, "lbb"}, {344, ""},    {345, "l"},    {346, "t"},
        {347, "tt"},   {437, ""},
        // The guild requests.
        {401, "btt"},  {402, "l"},   {403, "b"},   {404, ""},    {405, "l"},   {406, "l"},    {407, "l"},
        {408, ""},     {409, "t"},   {410, "t"},   {411, "bl"},  {412, "bl"},
        // The group service's team, friend and chat requests.
        {6001, "t"},   {6002, "l"},  {6003, "l"},  {6004, ""},   {6005, "l"},  {6011, "t"},   {6012, "l"},
        {6013, "l"},   {6014, "l"},  {6016, "l"},  {6017, "tsb"}, {6400, "t"}, {6401, "t"},   {6402, "t"},
        {6403, "tt"},  {6404, "t"},  {6405, "t"},  {6407, "lt"}, {6408, "lt"}, {6409, "l"},
    };
    return layouts;
}

// The layout after the kind byte of an action request; null for the kinds
// with a layout of their own.
const char* ActionLayout(int kind)
{
    static const std::map<int, const char*> layouts = {
        {5, "sssssssssss"}, {8, "ll"},  {9, "ssll"}, {11, "ss"}, {12, "sss"}, {13, "s"},   {14, "bs"},
        {16, "lllll"},      {18, "lls"}, {19, "ss"},  {20, "s"},  {21, "ss"},  {24, "ll"},  {25, "bbs"},
        {26, "bssbs"},      {27, ""},
    };
    const auto found = layouts.find(kind);
    return found == layouts.end() ? nullptr : found->second;
}

// The layout after the sub-command word of 301 and 308, by operation.
const char* NpcLayout(uint16_t sub, int operation)
{
    if (sub == 302)
        return "";
    if (sub == 303)
        return "b";
    if (sub == 309) {
        static const char* const kItemLayouts[] = {"bb", "bbbb", "lbb", "lbbbb", "b"};
        return operation >= 0 && operation < 5 ? kItemLayouts[operation] : nullptr;
    }
    if (sub == 322)
        return operation == 4 ? "b" : operation == 5 ? "sbb" : "bb";
    return nullptr;
}

class Reader {
public:
    explicit Reader(GatePacket& packet) : m_packet(packet) {}

    void Fields(const char* layout)
    {
        for (const char* field = layout; *field; ++field) {
            switch (*field) {
            case 'b': Put(std::to_string(m_packet.Byte())); break;
            case 's': Put(std::to_string(static_cast<int16_t>(m_packet.Short()))); break;
            case 'l': Put(std::to_string(static_cast<int32_t>(m_packet.Long()))); break;
            case 't': Put("\"" + m_packet.String() + "\""); break;
            }
        }
    }
    int Byte(const char* name)
    {
        const int value = m_packet.Byte();
        Put(std::string(name) + ":" + std::to_string(value));
        return value;
    }
    int Short(const char* name)
    {
        const int value = static_cast<int16_t>(m_packet.Short());
        Put(std::string(name) + ":" + std::to_string(value));
        return value;
    }
    // A sequence of little-endian (x, y) pairs.
    void Path()
    {
        const int length = m_packet.Short();
        std::string text = "path:[";
        for (int i = 0; i + 8 <= length; i += 8) {
            int32_t xy[2] = {};
            for (int32_t& value : xy) {
                uint32_t bits = 0;
                for (int b = 0; b < 4; ++b)
                    bits |= uint32_t{m_packet.Byte()} << (8 * b);
                value = static_cast<int32_t>(bits);
            }
            text += (i ? " " : "") + std::to_string(xy[0]) + "," + std::to_string(xy[1]);
        }
        for (int rest = length % 8; rest > 0; --rest)
            m_packet.Byte();
        Put(text + "]");
    }
    // The bytes of a sequence.
    void Sequence()
    {
        const int length = m_packet.Short();
        std::string text = "seq:[";
        for (int i = 0; i < length; ++i)
            text += (i ? " " : "") + std::to_string(m_packet.Byte());
        Put(text + "]");
    }
    void Put(const std::string& text) { m_text += " " + text; }
    std::string Text() const { return m_text; }

private:
    GatePacket& m_packet;
    std::string m_text;
};

void DecodeAction(Reader& read)
{
    read.Fields("ll");
    const int kind = read.Byte("kind");
    if (kind == 1) {
        read.Path();
    } else if (kind == 2) {
        const int approach = read.Byte("approach");
        read.Fields("b");
        if (approach == 2)
            read.Path();
        read.Fields("lll");
    } else if (kind == 10) {
        read.Fields("b");
        if (read.Short("grid") < 0)
            read.Fields("ll");
    } else if (const char* layout = ActionLayout(kind)) {
        read.Fields(layout);
    }
}

void DecodeForge(Reader& read)
{
    if (read.Byte("op") == 0)
        return;
    read.Fields("b");
    for (int group = 0; group < 5; ++group) {
        const int count = read.Short("n");
        for (int i = 0; i < count && i < 256; ++i)
            read.Fields("ss");
    }
}

} // namespace

std::string DecodeRequest(GatePacket packet)
{
    Reader read(packet);
    const uint16_t cmd = packet.Cmd();
    if (cmd == 6) {
        DecodeAction(read);
    } else if (cmd == 1) {
        read.Sequence();
    } else if (cmd == 8) {
        const int count = read.Byte("n");
        for (int i = 0; i < count; ++i)
            read.Fields("sl");
    } else if (cmd == 25) {
        DecodeForge(read);
    } else if (cmd == 330) {
        read.Fields("t");
        const int count = read.Byte("n");
        for (int i = 0; i < count; ++i)
            read.Fields("blbb");
    } else if (cmd == 6406) {
        const int count = read.Byte("n");
        for (int i = 0; i < count; ++i)
            read.Fields("t");
    } else if (cmd == 301 || cmd == 308) {
        read.Fields("l");
        const uint16_t sub = static_cast<uint16_t>(read.Short("sub"));
        const int operation = read.Byte("op");
        if (const char* layout = NpcLayout(sub, operation))
            read.Fields(layout);
    } else if (const auto found = PlainLayouts().find(cmd); found != PlainLayouts().end()) {
        read.Fields(found->second);
    } else {
        read.Put("unknown");
    }
    std::string text = std::to_string(cmd) + read.Text();
    if (packet.IsShort())
        text += " short";
    else if (const size_t left = packet.Fields().size() - packet.Consumed(); left > 0)
        text += " +" + std::to_string(left) + " bytes";
    return text;
}

} // namespace gixgate
