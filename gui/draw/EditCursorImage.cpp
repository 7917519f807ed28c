/*
 * Keeps the caret frame in one function-local static that a successful load overwrites in place,
 * so a reference obtained earlier shows the new picture too.
 */
#include "gui/draw/EditCursorImage.h"

#include "tables/CRawDataSet.h"

namespace GUI {
namespace {

stGuiFrame& Caret()
{
    static stGuiFrame s_caret;
    return s_caret;
}

} // namespace

bool LoadEditCursorImage(const char* file)
{
    const int texture = GetTextureID(file);
    if (texture <= 0)
        return false;
    stGuiFrame& caret = Caret();
    caret = stGuiFrame{};
    caret.nWidth = 2;
    caret.nHeight = 10;
    caret.nTexture = texture;
    return true;
}

const stGuiFrame& GetEditCursorImage() { return Caret(); }

} // namespace GUI
