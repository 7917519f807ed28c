#pragma once
// Mouse cursors of the main window. A cursor is a picture whose top-left
// pixel is the hot spot; a cursor file may hold any picture format whose
// header names it (PNG, BMP, ...), whatever the file's extension, so the
// game's ".ani" names stay.
//
// The window shows the current cursor (SetCursor), or the window's own
// cursor (SetClassCursor) while no current one is set. The engine draws it
// last in every frame at the mouse, over everything else, so screenshots
// show it, and hides the system pointer while one of ours shows. Every
// frame records the drawn cursor (VLDrawKind::Cursor), with or without a
// screen, so headless tests see which cursor applies. A cursor that is
// destroyed stops being shown. Main thread only.
#include "engine/VLPicture.h"

#include <memory>
#include <string>

namespace Vexlor {

class VLRender;

class VLCursor {
public:
    // Null, with a log line, when the file is missing or not a picture.
    static std::unique_ptr<VLCursor> LoadFromFile(const char* file);
    ~VLCursor();
    VLCursor(const VLCursor&) = delete;
    VLCursor& operator=(const VLCursor&) = delete;

    const std::string& GetFile() const { return m_picture.GetFile(); }
    const VLPicture& GetPicture() const { return m_picture; }

private:
    VLCursor() = default;

    VLPicture m_picture;
};

// The window's own cursor, shown while no current cursor is set.
void SetClassCursor(const VLCursor* cursor);
const VLCursor* GetClassCursor();
// Shows the cursor from the next frame on; returns the one it replaces.
const VLCursor* SetCursor(const VLCursor* cursor);
const VLCursor* GetCursor();
// The cursor the window shows: the current one, else the window's own.
const VLCursor* GetShownCursor();
// Draws the shown cursor with its hot spot at (x, y) and records it; without
// one the system pointer shows again. Called by VLGameApp::Render.
void DrawCursor(VLRender& render, int x, int y);

} // namespace Vexlor
