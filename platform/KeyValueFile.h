#pragma once
// The reader of the game's "key = value" configuration file, shared by every
// part that takes its keys from it, so all read one line the same way.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

struct KeyValueLine {
    enum class Fault {
        None,
        Cut,   // longer than kMaxLength: the rest of the line was ignored
        Zero,  // held a zero byte: the whole line was ignored
        // Held no key and value joined by '=': key holds the line's text
        // without blanks, value is empty.
        NoValue,
    };
    // A line holds at most this many bytes; the rest is dropped.
    static constexpr size_t kMaxLength = 254;

    int nLine = 0;  // counted from 1
    std::string key;
    std::string value;
    Fault fault = Fault::None;
};

// Calls `use` for each line that holds a key and a value, and for each line
// with a fault (then key and value may be empty). A line is read as follows:
// from a "//" on it is a comment, unless the "//" follows a ':' (a web
// address); every space and tab is removed; an empty line and a line that
// starts with '[' are passed over; the key ends at the first '=', the value
// at the next one, and a line that lacks either is passed as NoValue. False
// when the file cannot be opened.
bool ReadKeyValueFile(std::string_view path, const std::function<void(const KeyValueLine&)>& use);

} // namespace platform
