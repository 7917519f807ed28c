/*
 * Keeps two bare pointers, the current cursor and the window's own, and draws whichever applies.
 * The current one wins while it is set, so SetCursor(nullptr) falls back to the window's own.
 * Neither pointer owns its cursor: whoever holds the unique_ptr from LoadFromFile keeps it alive,
 * and the destructor clears the pointers that still name it.
 */
#include "engine/VLCursor.h"

#include "engine/VLRender.h"
#include "platform/LogSink.h"

#include <SDL.h>

namespace Vexlor {
namespace {

const VLCursor* g_classCursor = nullptr;
const VLCursor* g_currentCursor = nullptr;

void ShowSystemPointer(bool show)
{
    const int wanted = show ? SDL_ENABLE : SDL_DISABLE;
    // Asks first, so that a frame without a change does not set the state again.
    if (SDL_ShowCursor(SDL_QUERY) != wanted)
        SDL_ShowCursor(wanted);
}

} // namespace

std::unique_ptr<VLCursor> VLCursor::LoadFromFile(const char* file)
{
    std::unique_ptr<VLCursor> cursor(new VLCursor);
    if (!cursor->m_picture.Load(file)) {
        platform::LogLine("engine", "cursor [%s] cannot be loaded; it is never shown\n", file ? file : "");
        return nullptr;
    }
    return cursor;
}

VLCursor::~VLCursor()
{
    // Both are checked, as one cursor may fill both roles.
    if (g_classCursor == this)
        g_classCursor = nullptr;
    if (g_currentCursor == this)
        g_currentCursor = nullptr;
}

void SetClassCursor(const VLCursor* cursor) { g_classCursor = cursor; }

const VLCursor* GetClassCursor() { return g_classCursor; }

const VLCursor* SetCursor(const VLCursor* cursor)
{
    const VLCursor* previous = g_currentCursor;
    g_currentCursor = cursor;
    return previous;
}

const VLCursor* GetCursor() { return g_currentCursor; }

const VLCursor* GetShownCursor() { return g_currentCursor ? g_currentCursor : g_classCursor; }

void DrawCursor(VLRender& render, int x, int y)
{
    const VLCursor* cursor = GetShownCursor();
    // Without a screen the system pointer is left alone, but the cursor is still recorded below.
    if (render.HasScreen())
        ShowSystemPointer(cursor == nullptr);
    if (!cursor)
        return;
    const VLPicture& picture = cursor->GetPicture();
    if (render.GetRecorder().IsEnabled())
        render.GetRecorder().Add(VLDrawCall{VLDrawKind::Cursor, x, y, x + picture.GetWidth(),
                                            y + picture.GetHeight(), 0xffffffff, cursor->GetFile()});
    render.BlitSurface(picture.GetSurface(), x, y);
}

} // namespace Vexlor
