/*
 * Passes a script's font declaration to CGuiFont and returns AddFont's answer unchanged.
 */
#include "scene/GuiScriptFunctions.h"

#include "gui/draw/CGuiFont.h"

int UI_CreateFont(const char* face, int style, int size800, int size)
{
    return GUI::CGuiFont::I().AddFont(face, style, size800, size);
}
