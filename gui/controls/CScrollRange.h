#pragma once
// CScrollRange: the value of a scroll bar or a progress bar. The position
// runs from min to max in steps and pages, and maps to pixels of a track
// (a scroll bar's free length, a progress bar's full length): the pixel is
// position / (max - min) of the size, so the position counts from 0, not
// from min. An empty range (max equal to min) maps every position to pixel 0
// and every pixel to position 0.
namespace GUI {

class CScrollRange {
public:
    // Max becomes min when it is smaller; the position is kept inside. True.
    bool SetRange(float min, float max);
    // False (nothing changes) for the current position; else the value
    // clamped into the range. True.
    bool SetPosition(float value);
    float GetPosition() const { return m_fPosition; }
    float GetMax() const { return m_fMax; }
    float GetMin() const { return m_fMin; }
    float GetStep() const { return m_fStep; }
    void SetStep(float step) { m_fStep = step; }
    float GetSize() const { return m_fSize; }
    void SetSize(float size) { m_fSize = size; }

    // By one step or by the page given, towards min or max, clamped; false
    // when the position already stands at that end.
    bool StepBack() { return PageBack(m_fStep); }
    bool StepForward() { return PageForward(m_fStep); }
    bool PageBack(float page);
    bool PageForward(float page);

    // The position of a pixel of the track (clamped to it); false for a
    // negative size.
    bool SetPixel(float pixel);
    int GetPixel() const;
    // position / (max - min); 0 for an empty range.
    float GetRatio() const;

private:
    float m_fStep = 1.0f;
    float m_fSize = 10.0f;
    float m_fMax = 10.0f;
    float m_fMin = 0.0f;
    float m_fPosition = 0.0f;
};

} // namespace GUI
