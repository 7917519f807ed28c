/*
 * Turns the program's arguments into one line, picks mode words and login values out of it, and
 * stars out passwords in the arguments themselves. ParseCommandLine works on the line
 * JoinArguments builds and leaves the login values as raw text, which ParseDirectLogin and
 * ParseWebLogin split into records. ScrubPasswordArguments joins and parses again to find the
 * passwords, so the line must be taken before it runs: one joined afterwards holds stars.
 */
#include "app/CommandLine.h"

#include "app/LoginPassword.h"
#include "base/Utils.h"

#include <cstring>
#include <strings.h>
#include <vector>

SDirectLoginInfo DirectLoginInfo;
SWebLoginInfo WebLoginInfo;
bool g_bCmdLineLogin = false;
uint8_t g_RunLauncherOnExit = 0;

namespace {

const char kLoginWord[] = "/login:";
const char kDirectWord[] = "vuk:";
const char kInputWord[] = "input:";

// Trailing blanks give no empty word: pos then reaches the end, stop equals pos and nothing is
// pushed.
std::vector<std::string> BlankWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
        const size_t end = text.find_first_of(" \t", pos);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > pos)
            words.push_back(text.substr(pos, stop - pos));
        pos = stop;
    }
    return words;
}

// Where the password field of a value split on `sep` (or tab) begins and ends
// in the value; the password is the fourth field.
bool FindFourthField(const std::string& value, char sep, size_t& begin, size_t& end)
{
    // Three separators are passed to reach the fourth field: in "h,1,a,pw" begin becomes 6 and end
    // 8. A value with fewer fields gives false.
    size_t pos = 0;
    for (int field = 0; field < 3; ++field) {
        pos = value.find_first_of(std::string(1, sep) + "\t", pos);
        if (pos == std::string::npos)
            return false;
        pos = value.find_first_not_of(std::string(1, sep) + "\t", pos);
        if (pos == std::string::npos)
            return false;
    }
    begin = pos;
    const size_t stop = value.find_first_of(std::string(1, sep) + "\t", pos);
    end = stop == std::string::npos ? value.size() : stop;
    return true;
}

} // namespace

std::string JoinArguments(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

CommandLine ParseCommandLine(const std::string& line)
{
    CommandLine cl;
    cl.raw = line;
    // Cutting the line here keeps the login value away from the mode words: "editor
    // /login:1&t&a&ff" leaves "editor " as head and "1&t&a&ff" as the value.
    const size_t loginAt = line.find(kLoginWord);
    const std::string head = loginAt == std::string::npos ? line : line.substr(0, loginAt);
    if (loginAt != std::string::npos) {
        cl.hasLogin = true;
        cl.loginValue = line.substr(loginAt + std::strlen(kLoginWord));
    }
    // "startgame" may stand anywhere, also among the words that follow
    // "/login:" (which all become part of its value).
    for (const std::string& w : BlankWords(line))
        if (w == "startgame")
            cl.startGame = true;
    const std::vector<std::string> words = BlankWords(head);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "editor")
            cl.editor = true;
        else if (w == "table_bin")
            cl.tableBin = true;
        else if (::strcasecmp(w.c_str(), "-objtrim+backup") == 0)
            cl.objTrimBackup = true;
        else if (::strcasecmp(w.c_str(), "-objtrim") == 0)
            cl.objTrim = true;
        else if (w.rfind(kDirectWord, 0) == 0 && !cl.hasDirect) {
            // The first "vuk:" word wins; hasDirect makes a later one fall through unread.
            cl.hasDirect = true;
            cl.directValue = w.substr(std::strlen(kDirectWord));
        } else if (w.rfind(kInputWord, 0) == 0 && cl.inputScript.empty()) {
            cl.inputScript = w.substr(std::strlen(kInputWord));
        } else if (w == "pack" && i == 0) {
            // The pack tool takes the rest of the line as the map name.
            cl.pack = true;
            // Only blanks can precede the first word, so the first "pack" found is that word, and
            // 4 is its length. "pack my map " gives "my map", inner blank kept.
            const size_t after = head.find("pack") + 4;
            const size_t name = head.find_first_not_of(" \t", after);
            cl.packMap = name == std::string::npos ? std::string() : head.substr(name);
            while (!cl.packMap.empty() && (cl.packMap.back() == ' ' || cl.packMap.back() == '\t'))
                cl.packMap.pop_back();
            // Stops here so that words of the map name switch no mode on; "startgame" was already
            // looked for in the whole line.
            break;
        }
    }
    return cl;
}

SDirectLoginInfo ParseDirectLogin(const std::string& value)
{
    SDirectLoginInfo info;
    std::vector<std::string> fields;
    SplitString(value.c_str(), fields, 4, ',', '\t');
    // Missing fields become empty strings, so the four indexes below are valid for a short value
    // too.
    fields.resize(4);
    info.host = fields[0];
    info.port = Str2Int(fields[1]);
    info.account = fields[2];
    info.password = fields[3];
    info.given = 1;
    return info;
}

SWebLoginInfo ParseWebLogin(const std::string& value, const uint8_t key[8])
{
    SWebLoginInfo info;
    std::vector<std::string> fields;
    SplitString(value.c_str(), fields, 4, '&', '\t');
    fields.resize(4);
    info.kind = Str2Int(fields[0]);
    info.text = fields[1];
    info.account = fields[2];
    // The key must point to 8 bytes; the array size in the signature is not checked by the
    // language.
    info.password = DecodeLoginPasswordText(fields[3], key);
    return info;
}

void ScrubPasswordArguments(int argc, char** argv)
{
    // Map every character of the joined line back to its argument.
    std::vector<std::pair<int, size_t>> origin;
    // Must mirror JoinArguments exactly, one entry per character of the line. For "ab" and "c" the
    // entries are (1,0), (1,1), (-1,0), (2,0), where -1 marks the joining blank.
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            origin.emplace_back(-1, 0);
        for (size_t k = 0; k < std::strlen(argv[i]); ++k)
            origin.emplace_back(i, k);
    }
    const std::string line = JoinArguments(argc, argv);
    const CommandLine cl = ParseCommandLine(line);
    auto scrub = [&](size_t valueStart, const std::string& value, char sep) {
        size_t begin = 0;
        size_t end = 0;
        if (!FindFourthField(value, sep, begin, end))
            return;
        // Stars replace characters one for one, so argument lengths and the offsets in origin stay
        // valid for the second scrub.
        for (size_t p = valueStart + begin; p < valueStart + end && p < origin.size(); ++p)
            if (origin[p].first > 0)
                argv[origin[p].first][origin[p].second] = '*';
    };
    if (cl.hasLogin)
        scrub(line.find(kLoginWord) + std::strlen(kLoginWord), cl.loginValue, '&');
    // Searching with the value attached passes over an earlier "vuk:" followed by other text. For
    // "vuk:h,1,a,pw" alone the value starts at 4, so characters 10 and 11 are starred.
    if (cl.hasDirect)
        scrub(line.find(std::string(kDirectWord) + cl.directValue) + std::strlen(kDirectWord), cl.directValue, ',');
}
