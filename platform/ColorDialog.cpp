/*
 * Hands a colour request to the installed presenter and returns its answer. Without a record or a
 * presenter it logs the reason and returns false at once.
 */
#include "platform/ColorDialog.h"

#include "platform/LogSink.h"
#include "platform/PresenterSlot.h"

namespace platform {
namespace {

PresenterSlot<bool(CHOOSECOLOR&)>& Slot()
{
    static PresenterSlot<bool(CHOOSECOLOR&)> s_slot;
    return s_slot;
}

} // namespace

bool ChooseColorA(CHOOSECOLOR* choice)
{
    if (!choice) {
        LogLine("msgbox", "colour dialog: no colour record given; answered Cancel\n");
        return false;
    }
    // The null test must come first, because the presenter is given a reference to the record.
    if (const auto presenter = Slot().Get())
        return (*presenter)(*choice);
    LogLine("msgbox", "colour dialog: no display to show it on; answered Cancel\n");
    return false;
}

void SetColorChooserPresenter(ColorChooserPresenter presenter) { Slot().Set(std::move(presenter)); }

} // namespace platform
