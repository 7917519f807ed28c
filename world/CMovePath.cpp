/*
 * Keeps a queue of walk targets: PushPoint adds at the back, MoveToNext takes from the front, and
 * the rest trims or measures what remains.
 */
#include "world/CMovePath.h"

#include "world/CCharacter.h"

void CMovePath::PushPoint(int x, int y)
{
    // A point 18 away replaces the last one; at 19 it is appended.
    if (!m_Points.empty() && GetDistance(m_Points.back().x, m_Points.back().y, x, y) < kMergeDistance)
        m_Points.back() = {x, y};
    else
        m_Points.push_back({x, y});
}

void CMovePath::MoveToNext(CCharacter* cha)
{
    if (m_Points.empty())
        return;
    const Point next = m_Points.front();
    m_Points.pop_front();
    if (next.x != cha->GetCurX() || next.y != cha->GetCurY())
        cha->WalkTo(next.x, next.y);
}

void CMovePath::Trim(size_t n)
{
    if (n == 0) {
        m_Points.clear();
        return;
    }
    // Trim(3) on five points leaves the last two.
    while (!m_Points.empty() && m_Points.size() >= n)
        m_Points.pop_front();
}

int CMovePath::GetLength(int x, int y) const
{
    int length = 0;
    for (const Point& p : m_Points) {
        length += GetDistance(x, y, p.x, p.y);
        x = p.x;
        y = p.y;
    }
    return length;
}
