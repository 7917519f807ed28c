#pragma once
// The GUI clip rectangle. While it is on, sprites and engine text draw only
// inside it: a control that scrolls its content sets it to its own area
// before drawing and resets it after. One process-wide object; main thread only.
namespace Vexlor::ui {

// Left and top inside, right and bottom outside.
struct UIClipRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class UIClip {
public:
    static UIClip& Instance();

    // Clipping on, to the area (left, top) .. (left + width, top + height);
    // the right and bottom edges lie outside it.
    void SetClipRect(int left, int top, int width, int height);
    // Clipping off.
    void Reset() { m_on = false; }
    bool GetClipState() const { return m_on; }
    const UIClipRect& GetClipRect() const { return m_rect; }

private:
    bool m_on = false;
    UIClipRect m_rect;
};

} // namespace Vexlor::ui
