#pragma once
// Message boxes in the engine's window. While the screen is open on a real
// display, platform::MessageBox shows a modal box drawn on the screen (Enter
// answers with the first button, Escape with the last, a click with the
// button clicked). Headless (the dummy video driver) and for calls from
// other threads, boxes keep platform's behaviour: they log the text and
// answer with the default, never blocking.
#include "engine/VLPicture.h"

#include <cstdint>
#include <functional>

namespace Vexlor {

// A scripted run answers the boxes on the screen itself: the answerer gets
// each box's text and caption once it is drawn and returns the answer
// (platform IDOK, IDYES, ...) of the button it clicks, or kBoxRefused, which
// ends the box at once with its default answer. Without one, the player
// answers.
constexpr int kBoxRefused = -1;
using BoxAnswerer = std::function<int(const char* text, const char* caption)>;
void SetBoxAnswerer(BoxAnswerer answerer);

// Called by the engine when the screen opens and closes.
void InstallWindowMessageBox();
void RemoveWindowMessageBox();

int ShowWindowMessageBox(const char* text, const char* caption, uint32_t style);

// Keeps the screen's pixels while a modal window draws over them, and puts
// them back on the screen when it goes.
class VLScreenKeeper {
public:
    VLScreenKeeper();
    ~VLScreenKeeper();
    VLScreenKeeper(const VLScreenKeeper&) = delete;
    VLScreenKeeper& operator=(const VLScreenKeeper&) = delete;

private:
    VLSurfacePtr m_saved;
};

// True when modal windows cannot be shown: the dummy video driver or no
// video at all.
bool WantsHeadlessDialogs();

} // namespace Vexlor
