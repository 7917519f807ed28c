#pragma once
// What every UI_ script function shares: an id names a GUI object through
// the registry (id 0 and ids past the registry leave their line on "gui";
// negative ids count as past it), an object of another class than the
// function needs is a failure, results are 1, -1 or an id, and any non-zero
// switch is on. The functions change nothing when they fail.
#include "gui/core/CGuiData.h"

namespace guiscript {

constexpr int kOk = 1;
constexpr int kFail = -1;

// The object of the id when it is a T, else null.
template <typename T = GUI::CGuiData>
T* Get(int id)
{
    return dynamic_cast<T*>(GUI::CGuiData::GetGui(id));
}

inline int Result(bool ok) { return ok ? kOk : kFail; }
inline bool IsOn(int v) { return v != 0; }
// The id of an object, or -1 for none.
inline int IdOf(const GUI::CGuiData* obj) { return obj ? obj->GetID() : kFail; }

// Runs fn on the object of the id when it is a T: 1, else -1.
template <typename T = GUI::CGuiData, typename Fn>
int With(int id, Fn fn)
{
    T* obj = Get<T>(id);
    if (!obj)
        return kFail;
    fn(*obj);
    return kOk;
}

} // namespace guiscript
