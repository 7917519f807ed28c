#pragma once
// The script functions that set up the GUI: fonts, pictures, forms and
// controls. Like every registered function they answer 1 for success, -1 for
// a bad argument, else the value asked for.

// Declares a GUI font (face name, style, size on 800-pixel-wide screens,
// size on wider ones); its index, counting from 0.
int UI_CreateFont(const char* face, int style, int size800, int size);

// Creating and connecting objects. The control types of UI_CreateCompent
// are 0 to 30 but 26; a popup menu (27) is built without a form.
int UI_CreateForm(const char* name, int unused, int w, int h, int left, int top, int tiled, int border);
int UI_CreateCompent(int form, int type, const char* name, int w, int h, int left, int top);
int UI_CreateListView(int form, const char* name, int w, int h, int left, int top, int columns, int style);
int UI_AddCompent(int container, int control);
int UI_AddGroupBox(int group, int box);
// The target first: it takes the source's settings.
int UI_CopyCompent(int target, int source);
int UI_CreatePageItem(int page);
// which non-zero: the page's tab picture, else its background picture.
int UI_GetPageItemObj(int item, int which);
int UI_GetList(int id);
int UI_GetScroll(int id);
// part 0 the first step button, 1 the second, 2 the thumb.
int UI_GetScrollObj(int scroll, int part);

// Forms and form templates. UI_ShowForm stores the flag only.
int UI_FormSetIsEscClose(int form, int on);
int UI_FormSetEnterButton(int form, int button);
int UI_FormSetHotKey(int form, int unused, int key);
int UI_ShowForm(int form, int on);
int UI_SetFormStyle(int form, int style);
int UI_SetFormStyleEx(int form, int style, int xOffset, int yOffset);
int UI_LoadFormImage(int form, const char* file, int w, int h, int x, int y, const char* borderFile, int bw, int bh);
int UI_SetFormTempleteMax(int count);
int UI_AddAllFormTemplete(int form);
int UI_AddFormToTemplete(int form, int index);
int UI_SwitchTemplete(int index);

// Settings any GUI object has; its class decides what a setting does.
// UI_SetIsShow stores the flag only.
int UI_SetSize(int id, int w, int h);
int UI_SetPos(int id, int left, int top);
int UI_SetCaption(int id, const char* text);
int UI_SetTextColor(int id, int color);
int UI_SetIsEnabled(int id, int on);
int UI_SetIsShow(int id, int on);
int UI_SetIsDrag(int id, int on);
int UI_SetTag(int id, int tag);
int UI_SetHint(int id, const char* hint);
int UI_SetMargin(int id, int left, int top, int right, int bottom);
int UI_SetAlpha(int id, int alpha);
int UI_SetAlign(int control, int align);
int UI_SetIsKeyFocus(int control, int on);

// Pictures: regions are file, width, height, x, y; a scale of (almost) 0
// stretches the frame to its control.
int UI_LoadImage(int id, const char* file, int frame, int w, int h, int x, int y);
int UI_LoadScaleImage(int id, const char* file, int frame, int w, int h, int x, int y, float scaleX, float scaleY);
int UI_SetMaxImage(int id, int frames);
int UI_SetImageAlpha(int id, int alpha);
// The source first: the target takes its picture.
int UI_CopyImage(int source, int target);
int UI_LoadFrameImage(int id, const char* file, int w, int h, int x, int y, const char* borderFile, int bw, int bh);
int UI_LoadButtonImage(int button, const char* file, int w, int h, int x, int y, int horizontal);
int UI_LoadScript(const char* path);
