/*
 * Passes a message box to the installed presenter, or logs it and returns a default answer while
 * the slot is empty.
 */
#include "platform/MessageBox.h"

#include "platform/LogSink.h"
#include "platform/PresenterSlot.h"

namespace platform {
namespace {

PresenterSlot<int(const char*, const char*, uint32_t)>& Slot()
{
    static PresenterSlot<int(const char*, const char*, uint32_t)> s_slot;
    return s_slot;
}

} // namespace

int DefaultMessageBoxAnswer(uint32_t style)
{
    // The low four bits select the buttons: MB_YESNO | MB_ICONQUESTION is 0x24, which masks to 4
    // and gives IDNO.
    switch (style & 0xf) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDNO;
    default:
        return IDOK;
    }
}

int MessageBox(const char* text, const char* caption, uint32_t style)
{
    // The shared pointer keeps the presenter alive through the call, even if another thread
    // replaces it meanwhile.
    if (const auto presenter = Slot().Get())
        return (*presenter)(text ? text : "", caption ? caption : "", style);
    LogLine("msgbox", "[%s] %s\n", caption ? caption : "", text ? text : "");
    return DefaultMessageBoxAnswer(style);
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter) { Slot().Set(std::move(presenter)); }

} // namespace platform
