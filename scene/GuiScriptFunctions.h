#pragma once
// The script functions that set up the GUI: fonts, pictures, forms and
// controls. Like every registered function they answer 1 for success, -1 for
// a bad argument, else the value asked for.

// Declares a GUI font (face name, style, size on 800-pixel-wide screens,
// size on wider ones); its index, counting from 0.
int UI_CreateFont(const char* face, int style, int size800, int size);
