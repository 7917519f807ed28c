#include "gui/core/CCursor.h"

namespace GUI {

CCursor& CCursor::I()
{
    static CCursor s_cursor;
    return s_cursor;
}

} // namespace GUI
