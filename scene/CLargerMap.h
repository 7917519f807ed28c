#pragma once
// The larger map over the screen, in the big map form's 3D control.
//
// FIXME: the larger map is not built yet. Until it is, it keeps what Create
// gives it, stays hidden and draws nothing.
#include "scene/CSMallWnd.h"

class CLargerMap : public CSMallWnd {
public:
    static constexpr int kPictureSize = 500;
};
