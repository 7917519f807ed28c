#pragma once
// CIndexRange: a range of indexes min..max with a current one that stays
// inside it (the rows of a fixed list and its selected row).
namespace GUI {

class CIndexRange {
public:
    // Current goes to min. Nothing changes when max is below min.
    void SetRange(int max, int min)
    {
        if (max < min)
            return;
        m_nMin = min;
        m_nMax = max;
        m_nCurrent = min;
    }
    // Refused outside min..max.
    bool SetCurrent(int n)
    {
        if (n < m_nMin || n > m_nMax)
            return false;
        m_nCurrent = n;
        return true;
    }
    // One step; false at the end.
    bool Next() { return SetCurrent(m_nCurrent + 1); }
    bool Prev() { return SetCurrent(m_nCurrent - 1); }
    void Clear() { m_nMin = m_nMax = m_nCurrent = 0; }

    int GetMin() const { return m_nMin; }
    int GetMax() const { return m_nMax; }
    int GetCurrent() const { return m_nCurrent; }

private:
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nCurrent = 0;
};

} // namespace GUI
