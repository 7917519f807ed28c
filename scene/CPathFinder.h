#pragma once
// Turns a walk of the main character (from a point to a target, both in
// centimetres) into a short list of way points (metres) over the map's
// walk grid. One for the process, g_PathFinder: the move states call
// FindPath when a walk starts and then read the point list and the total
// length (centimetres).
//
// The search works on a window of 128 x 128 walk cells of 50 cm (64 m)
// centred on the start cell. A free straight line is taken as it is, so
// most walks never search; otherwise a breadth-first search over eight
// neighbours finds the shortest grid path, and the list keeps only its
// turning points. All storage is fixed: a search allocates nothing.
//
// Main thread only.
#include "engine/VLMath.h"

#include <array>
#include <cstdint>

class CCharacter;
class CGameScene;

namespace Vexlor {
class VLMap;
}

class CPathFinder {
public:
    static constexpr int kWindow = 128;
    static constexpr int kWindowCells = kWindow * kWindow;
    // A path of this many steps or more is refused.
    static constexpr int kMaxSteps = 128;
    // Exact start, start cell centre, a turn after each of 127 steps but
    // the last, and the target cell centre.
    static constexpr int kMaxPoints = 130;
    static constexpr int kMaxNodes = 16384;

    // Way points with a read cursor: PopFront drops the first point without
    // moving the others.
    class PointList {
    public:
        int GetCount() const { return m_nWrite - m_nRead; }
        // Null when the list is empty or i lies outside 0..count - 1.
        const D3DXVECTOR3* Get(int i) const;
        D3DXVECTOR3* Get(int i);
        // False, and nothing kept, when the list is full.
        bool Push(const D3DXVECTOR3& point);
        void PopFront();
        void Clear() { m_nWrite = m_nRead = 0; }

    private:
        std::array<D3DXVECTOR3, kMaxPoints> m_Points{};
        int m_nWrite = 0;
        int m_nRead = 0;
    };

    CPathFinder();

    // False when no way is found, start and target share a cell, or the
    // input is out of range; then the point list is empty. On success the
    // list starts with the exact start and ends with the centre of the
    // target cell. straight is the caller's flag: once a search found no
    // path and the walk went straight up to the first obstacle, it is set,
    // and later calls with it set walk straight without searching.
    bool FindPath(CGameScene* scene, CCharacter* cha, int startX, int startY, int targetX, int targetY,
                  uint8_t* straight);

    int GetPathCount() const { return m_Points.GetCount(); }
    // The point i of the list; callers stay within GetPathCount.
    const D3DXVECTOR3& GetPathPoint(int index) const;
    int GetLength() const { return m_nLength; }
    // The step directions of the last grid search (codes 0..7, clockwise
    // from "y - 1"), start first, and their count; 0 after a call that did
    // not search.
    const uint8_t* GetDirections() const { return m_btDirA.data(); }
    int GetDirectionCount() const { return m_nDirCount; }

    // Debug drawing: the marker box at every way point, on the ground.
    // Gives the number of points drawn.
    int RenderPath(Vexlor::VLMap* map);

    // A cell of the window.
    struct Cell {
        int x;
        int y;
    };

private:
    struct Node {
        int16_t nCell;
        int8_t chNeighbour;
        int16_t nParent;  // -1 for the start
    };

    bool _Search(CGameScene* scene, CCharacter* cha, int a, int b, int c, int d, uint8_t* straight);
    // The map when the input may be searched; otherwise null, with the
    // log line of the reason.
    Vexlor::VLMap* _CheckInput(CGameScene* scene, CCharacter* cha, int a, int b, int c, int d);
    void _FillBlockWindow(Vexlor::VLMap* map, CCharacter* cha, int startCellX, int startCellY);
    bool _IsBlocked(int x, int y) const;
    bool _IsLineFree(Cell from, Cell to) const;
    Cell _WalkFromTarget(Cell centre, Cell target) const;
    Cell _WalkFromCentre(Cell centre, Cell target) const;
    // Steps found (0 for no path), their codes in m_btResult.
    int _SearchGrid(int range, int start, int target);
    // Puts the step codes from the start to the queue entry into m_btResult;
    // their count.
    int _TracePath(int entry);
    bool _BuildList(int steps, const D3DXVECTOR3& exactStart, const D3DXVECTOR3& target);
    bool _StraightList(const D3DXVECTOR3& exactStart, Cell centre, Cell reached);
    D3DXVECTOR3 _CellCentre(Cell local) const;

    D3DXVECTOR3 m_vStartCentre{};
    int m_nStartTileX = 0;
    int m_nStartTileY = 0;
    int m_nTargetX = 0;
    int m_nTargetY = 0;
    std::array<uint8_t, kMaxSteps> m_btDirA{};
    std::array<uint8_t, kMaxSteps> m_btDirB{};
    int m_nDirCount = 0;
    PointList m_Points;
    bool m_bBusy = true;
    std::array<uint8_t, kWindowCells> m_btBlock{};
    int m_nLength = 0;

    // The start cell in map cells, for turning local cells back.
    int m_nStartCellX = 0;
    int m_nStartCellY = 0;
    std::array<Node, kMaxNodes + 1> m_Queue{};
    std::array<uint8_t, kMaxNodes> m_btResult{};
};

extern CPathFinder g_PathFinder;
