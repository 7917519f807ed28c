#pragma once
// The points a character still has to walk, in order (centimetres).
#include <cstddef>
#include <deque>

class CCharacter;

class CMovePath {
public:
    struct Point {
        int x;
        int y;
    };
    // Closer than this to the last point, a new point replaces it.
    static constexpr int kMergeDistance = 19;

    void PushPoint(int x, int y);
    // Takes the first point off and walks the character to it, unless it
    // stands there already.
    void MoveToNext(CCharacter* cha);
    // Points go from the front while at least n remain (0 empties the
    // list).
    void Trim(size_t n);
    // From (x, y) through every point.
    int GetLength(int x, int y) const;

    bool IsEmpty() const { return m_Points.empty(); }
    size_t GetCount() const { return m_Points.size(); }
    const Point& Front() const { return m_Points.front(); }
    const Point& Back() const { return m_Points.back(); }
    void ReplaceBack(int x, int y) { m_Points.back() = {x, y}; }
    void PopFront() { m_Points.pop_front(); }

private:
    std::deque<Point> m_Points;
};
