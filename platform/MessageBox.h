#pragma once
// Modal message boxes. The window layer installs a presenter when a display
// exists; until then, and whenever no display is there, a box only logs its
// text and answers with its default (OK, or No for a yes/no question), so
// headless runs never block.
#include <cstdint>
#include <functional>

namespace platform {

enum MsgBoxStyle : uint32_t {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

enum MsgBoxAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

using MessageBoxPresenter = std::function<int(const char* text, const char* caption, uint32_t style)>;

// The answer a box gives when nobody can click it.
int DefaultMessageBoxAnswer(uint32_t style);

int MessageBox(const char* text, const char* caption, uint32_t style);

// An empty presenter restores the headless behaviour.
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

} // namespace platform
