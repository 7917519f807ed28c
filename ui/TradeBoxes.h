#pragma once
// What the shop, storage and exchange windows share about their boxes: the
// confirming answer, the record behind a box's button, the price as the
// boxes show it, and the cap of an amount that travels in one byte.
#include "base/TextHelpers.h"
#include "gui/core/CForm.h"

#include <algorithm>
#include <string>

namespace GUI {

// The modal result of a box's confirming button.
inline constexpr int kBoxAnswerYes = 2;
// Amounts of the NPC item request are one byte on the wire.
inline constexpr int kMaxTradeAmount = 255;

// The record that CBoxMgr keeps in the form of the box whose button sent.
template <class Box>
Box* BoxOf(CCompent* sender)
{
    CForm* form = sender ? sender->GetForm() : nullptr;
    return form ? static_cast<Box*>(form->GetPointer()) : nullptr;
}

// "1,234,567".
inline std::string GroupedPrice(int price) { return GroupDigits(price, 3, ","); }

inline int CapTradeAmount(int amount) { return std::clamp(amount, 0, kMaxTradeAmount); }

} // namespace GUI
