#pragma once
// The game UI's hooks into the GUI: its start after the UI scripts have
// built the forms, its clear at the application's release, and the world's
// Esc key.
namespace GUI {
class CFormMgr;
} // namespace GUI

// The form manager's init hook: the head display's shared pictures, then
// every manager's Init; false stops the GUI start.
bool InitGameUI(GUI::CFormMgr* pMgr);
// The head display's pictures, then every manager's End.
bool ClearGameUI();
// The form manager's character hook. Esc in the world closes the front
// Esc-closing form or, with nothing shown, opens the system menu; true
// when the character is consumed.
bool OnUIEscKey(char& ch);
