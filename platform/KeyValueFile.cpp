/*
 * Reads a configuration file one line at a time and hands each result to a callback. ReadTextLine
 * fetches the line, StripComment and SplitLine reduce it to key and value, and one KeyValueLine is
 * refilled for every call, so a callback must copy what it wants to keep.
 */
#include "platform/KeyValueFile.h"

#include "platform/GbkText.h"
#include "platform/Path.h"

#include <memory>
#include <vector>

namespace platform {
namespace {

void StripComment(std::string& line)
{
    for (size_t at = line.find("//"); at != std::string::npos; at = line.find("//", at + 2)) {
        if (at > 0 && line[at - 1] == ':')
            continue;
        line.erase(at);
        return;
    }
}

// Fills key and value from a line; false when it holds nothing to read.
bool SplitLine(std::string line, KeyValueLine& out)
{
    StripComment(line);
    std::erase_if(line, [](char c) { return c == ' ' || c == '\t'; });
    if (line.empty() || line[0] == '[')
        return false;
    const std::vector<std::string> fields = SplitText(line, "=", 2);
    if (fields.size() < 2 || fields[0].empty()) {
        out.key = std::move(line);
        // Replaces a Cut set by the caller, so a cut line without a value is passed as NoValue.
        out.fault = KeyValueLine::Fault::NoValue;
        return true;
    }
    out.key = fields[0];
    out.value = fields[1];
    return true;
}

} // namespace

bool ReadKeyValueFile(std::string_view path, const std::function<void(const KeyValueLine&)>& use)
{
    FilePtr file(OpenFile(path, "rb"));
    if (!file)
        return false;
    TextLine text;
    KeyValueLine line;
    while (ReadTextLine(file.get(), KeyValueLine::kMaxLength, text)) {
        ++line.nLine;
        line.key.clear();
        line.value.clear();
        line.fault = text.bHasZero ? KeyValueLine::Fault::Zero
                     : text.bCut   ? KeyValueLine::Fault::Cut
                                   : KeyValueLine::Fault::None;
        // A zero byte keeps SplitLine from running, which leaves key and value empty. A cut line
        // is split as usual.
        const bool read = line.fault != KeyValueLine::Fault::Zero && SplitLine(std::move(text.text), line);
        if (read || line.fault != KeyValueLine::Fault::None)
            use(line);
    }
    return true;
}

} // namespace platform
