/*
 * Loads one cursor per index and decides which one the window shows. SetCursor and SetCursorIndex
 * merely record a wish; Render picks between the two wishes and touches the engine only when the
 * choice differs from the last one applied. Init can run again to reload the files.
 */
#include "gui/core/CCursor.h"

#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"

namespace GUI {
namespace {

enum CursorText { kTextNoCursor = 746 };

// The position is the cursor index. Indexes may share a file: 2 to 5 all name the drag file, yet
// each gets its own loaded cursor.
constexpr const char* kFiles[CCursor::kCount] = {
    "cursor/normal.ani",     "cursor/mouseon.ani", "cursor/drag.ani",   "cursor/drag.ani",
    "cursor/drag.ani",       "cursor/drag.ani",    "cursor/wait.ani",   "cursor/attack.ani",
    "cursor/skill.ani",      "cursor/land.ani",    "cursor/sail.ani",   "cursor/forbid.ani",
    "cursor/mouseon.ani",    "cursor/pick.ani",    "cursor/camera.ani", "cursor/chat.ani",
    "cursor/mouseright.ani", "cursor/mouseclick.ani", "cursor/hide.ani", "cursor/search.ani",
    "cursor/block.ani",      "cursor/repair.ani",  "cursor/feed.ani",
};

// The skill cursor loads after the others up to the right-button one.
constexpr int kLoadOrder[CCursor::kCount] = {0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12,
                                             13, 14, 15, 16, 8,  17, 18, 19, 20, 21, 22};

} // namespace

CCursor& CCursor::I()
{
    static CCursor s_cursor;
    return s_cursor;
}

const char* CCursor::GetFile(int index) { return _IsCursor(index) ? kFiles[index] : ""; }

void CCursor::Init()
{
    for (int index : kLoadOrder)
        m_hCursor[index] = Vexlor::VLCursor::LoadFromFile(kFiles[index]);
    for (int index = 0; index < kCount; ++index)
        if (!m_hCursor[index])
            LG("error", "%s", FormatMessageText(g_StringSet.GetString(kTextNoCursor), index).c_str());
    // A cursor applied before the reload is gone now; the next Render applies anew.
    m_nApplied = kNone;
    // This sets the application's wish only; a pending GUI request still wins at the next Render.
    SetCursorIndex(kNormal);
    m_bInit = true;
}

bool CCursor::SetCursor(int index)
{
    if (!_IsCursor(index))
        return false;
    // The request stays set until Restore withdraws it.
    m_bGuiRequest = true;
    m_nGuiCursor = index;
    return true;
}

void CCursor::SetCursorIndex(int index)
{
    if (_IsCursor(index))
        m_nAppCursor = index;
}

const Vexlor::VLCursor* CCursor::GetHandle(int index) const
{
    return _IsCursor(index) ? m_hCursor[index].get() : nullptr;
}

void CCursor::Render()
{
    const int wanted = m_bGuiRequest ? m_nGuiCursor : m_nAppCursor;
    if (wanted == m_nApplied)
        return;
    // The index is noted even if its cursor failed to load, so a missing one is not tried again on
    // every frame.
    m_nApplied = wanted;
    _Apply();
}

void CCursor::_Apply()
{
    const Vexlor::VLCursor* cursor = GetHandle(m_nApplied);
    if (!cursor)
        return;
    Vexlor::SetClassCursor(cursor);
    Vexlor::SetCursor(cursor);
}

} // namespace GUI
