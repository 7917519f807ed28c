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

// Lists. Wherever a list is named, the inner list of a list view will do.
// A setting taken only inside a range leaves the old value for arguments
// outside it, and the function still answers 1.
int UI_AddListText(int list, const char* text);
// The row's bar keeps its default fill unless 0 <= fill <= 1.
int UI_AddListBarText(int list, const char* text, float fill);
int UI_ListSetItemMargin(int list, int x, int y);
int UI_ListSetItemImageMargin(int list, int x, int y);
int UI_SetListFontColor(int list, int textColor, int selectColor);
int UI_SetListIsMouseFollow(int list, int on);
// A list, list view, fixed list or skill list.
int UI_SetListRowHeight(int id, int height);
// The selection picture of a list's rows or of a skill list.
int UI_ListLoadSelectImage(int id, const char* file, int w, int h, int x, int y);
int UI_LoadListItemImage(int list, const char* file, int w, int h, int x, int y, int drawW, int drawH);
int UI_ListViewSetTitle(int view, int column, int width, const char* file, int picW, int picH, int x, int y);
int UI_ListViewSetTitleHeight(int view, int height);

// Fixed lists. UI_FixListSetText leaves row 0 alone.
int UI_FixListSetMaxNum(int list, int rows);
int UI_FixListSetText(int list, int row, const char* text);
int UI_FixListSetRowSpace(int list, int space);
int UI_LoadListFixSelect(int list, const char* file, int w, int h, int x, int y);
int UI_LoadCheckFixListCheck(int list, const char* file, int w, int h, int x, int y, const char* unFile, int uw,
                             int uh, int ux, int uy);
int UI_CheckFixListSetCheckMargin(int list, int x, int y);

// Combo boxes, buttons and edits.
int UI_LoadComboImage(int combo, const char* file, int w, int h, int x, int y, const char* buttonFile, int bw, int bh,
                      int bx, int by, int horizontal);
int UI_ComboSetStyle(int combo, int style);
int UI_ComboSetTextColor(int combo, int color);
int UI_ButtonSetHint(int button, const char* hint);
// Results 0 to 5 only.
int UI_SetButtonModalResult(int button, int result);
int UI_SetEditEnterButton(int edit, int button);
int UI_SetEditCursorColor(int edit, int color);
int UI_SetEditMaxNum(int edit, int bytes);
int UI_SetEditMaxNumVisible(int edit, int bytes);

// Progress bars and scroll bars.
int UI_SetProgressStyle(int bar, int style);
int UI_SetProgressHintStyle(int bar, int style);
// Above 0 on, 0 off, below 0 unchanged.
int UI_SetProgressActiveMouse(int bar, int on);
int UI_LoadFlashScaleImage(int bar, int flash, const char* file, int frame, int w, int h, int x, int y, float scaleX,
                           float scaleY);
int UI_SetScrollStyle(int scroll, int style);

// Grids and the skill list.
int UI_GridLoadSelectImage(int grid, const char* file, int w, int h, int x, int y);
// Hides the size handle; the switch is not read.
int UI_SetGridIsDragSize(int grid, int unused);
int UI_SetGridSpace(int grid, int x, int y);
int UI_SetGridContent(int grid, int rows, int columns);
int UI_SetGridUnitSize(int grid, int w, int h);
int UI_GoodGridLoadUnitImage(int grid, const char* file, int w, int h, int x, int y);
int UI_AddFaceToGrid(int grid, const char* file, int w, int h, int x, int y, int frames, int tag);
int UI_LoadSkillListButtonImage(int list, const char* file, int w, int h, int x, int y, int drawW, int drawH);

// Memos and pages. The three memo settings answer 1 for other classes too.
int UI_SetMemoMaxNumPerRow(int memo, int n);
int UI_SetMemoPageShowNum(int memo, int n);
int UI_SetMemoRowHeight(int memo, int height);
int UI_RichSetMaxLine(int memo, int lines);
int UI_RichSetClipRect(int memo, int left, int top, int right, int bottom);
int UI_SetPageButton(int page, int style, int w, int h);

// Labels, titles and menus. UI_MenuLoadImage takes border, then tiled.
int UI_SetLabelExFont(int label, int font, int shadow, int shadowColor);
int UI_SetLabelExShadowColor(int label, int color);
int UI_SetTitleFont(int title, int font, int color, int offset);
int UI_MenuLoadSelect(int menu, const char* file, int w, int h, int x, int y);
int UI_MenuLoadImage(int menu, int border, int tiled, const char* file, int w, int h, int x, int y,
                     const char* borderFile, int bw, int bh);
int UI_MenuAddText(int menu, const char* text);
// which 0: the prefix of a collapsed node, 1: of an expanded one.
int UI_TreeLoadImage(int tree, int which, const char* file, int w, int h, int x, int y, int drawW, int drawH);

// Items and tree nodes. Items are numbered from 0 in the order the scripts
// make them; a tree node that takes an item owns it from then on, and its
// number names no item any more.
int UI_CreateTextItem(const char* text, int color);
int UI_CreateGraphItem(const char* file, int w, int h, int x, int y, int frames);
int UI_CreateGraphItemTex(int x, int y, int w, int h, float scaleX, float scaleY, int texture, int tag);
int UI_CreateNoteGraphItem(const char* file, int w, int h, int x, int y, int frames, const char* text, int textX,
                           int textY);
// Parent above 0: that node, else the tree's root.
int UI_CreateSingleNode(int tree, int item, int parent);
// Parent below 0: the root, else that node (0 too).
int UI_CreateGridNode(int tree, int item, int columns, int cellW, int cellH, int parent);
int UI_GridNodeAddItem(int node, int item);

// GUI-wide settings.
int UI_SetChatColor(int world, int local, int team, int guild, int system, int notice, int trade, int secret);
int UI_SetDragSnapToGrid(int w, int h);
int UI_SetTextParse(int face, const char* file, int w, int h, int x, int y, int frames);
int UI_ItemBarLoadImage(const char* file, int w, int h, int x, int y);
int UI_LoadHeadSayFaceImage(int face, int frames, int drawW, int drawH, const char* file, int w, int h, int x, int y);
int UI_LoadHeadSayShopImage(int index, int drawW, int drawH, const char* file, int w, int h, int x, int y);
int UI_LoadHeadSayLifeImage(int drawW, int drawH, const char* file, int w, int h, int x, int y, int layout);
int UI_SetHeadSayBkgColor(int color);
int UI_LoadSkillActiveImage(const char* file, int frames, int w, int h, int x, int y);
int UI_LoadChargeImage(int index, const char* file, int frames, int w, int h, int x, int y);
// 0 for an empty word.
int UI_AddFilterTextToNameTable(const char* word);
int UI_AddFilterTextToDialogTable(const char* word);
