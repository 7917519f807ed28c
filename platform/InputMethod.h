#pragma once
// The input method (IME) as the game's own IME box reads it: the keyboard
// layout's description, the composition string being typed and the list of
// candidates. Linux gives the program no input method (SDL hands over typed
// characters already composed), so the process's input method answers
// nothing; a test installs one of its own to feed the box.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One page view of the candidates: which entry is selected and where the
// shown page starts, as the input method counts them.
struct CandidateList {
    uint32_t count = 0;
    uint32_t selection = 0;
    uint32_t pageStart = 0;
    uint32_t pageSize = 0;
    std::vector<std::string> strings;
};

class InputMethod {
public:
    virtual ~InputMethod() = default;
    // The description of the keyboard layout `layout` (GBK bytes); empty
    // when it has none.
    virtual std::string GetDescription(intptr_t /*layout*/) { return {}; }
    virtual std::string GetCompositionString() { return {}; }
    // The first candidate list; false when there is none.
    virtual bool GetCandidateList(CandidateList& /*list*/) { return false; }
};

// The process's input method.
InputMethod& GetInputMethod();
// Installs `method` (not owned) as the process's input method; null puts the
// empty one back.
void SetInputMethod(InputMethod* method);

} // namespace platform
