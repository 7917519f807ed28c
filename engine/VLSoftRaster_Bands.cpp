// The queue of projected primitives and its drawing in bands of rows, one
// band at a time on each worker.
#include "engine/VLBandWorkers.h"
#include "engine/VLKeptTriangles.h"
#include "engine/VLSoftRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace Vexlor {
namespace {

// Rows per band: small enough that the bands of a frame share out evenly,
// large enough that each band's pass over the queue stays cheap.
constexpr int kBandRows = 16;
// A frame whose primitives are never flushed (nobody shows it) still keeps
// its queue this short.
constexpr size_t kMaxQueued = 1 << 16;

// The row or column at t, kept inside low .. high.
int LineAt(double t, int low, int high) { return int(std::clamp(t, double(low), double(high))); }

// Both runs of columns and what lies between them.
template <typename Span>
Span Hull(const Span& a, const Span& b)
{
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    return {std::min(a.first, b.first), std::max(a.end, b.end)};
}

// The columns of outer left and right of inner, which lies inside it (all
// of outer when inner is empty).
template <typename Span, typename Visit>
void OutsideOf(const Span& outer, const Span& inner, Visit visit)
{
    if (inner.Empty()) {
        visit(outer);
        return;
    }
    visit(Span{outer.first, inner.first});
    visit(Span{inner.end, outer.end});
}

} // namespace

VLSoftRaster::VLSoftRaster() : m_keptTriangles(std::make_unique<VLKeptTriangles>()) {}

VLSoftRaster::~VLSoftRaster() = default;

void VLSoftRaster::SetWorkers(int count)
{
    Flush();
    m_bands.clear();
    m_workers.reset();
    if (count <= 1)
        return;
    m_workers = std::make_unique<VLBandWorkers>(count);
    for (int i = 0; i < count; ++i) {
        m_bands.push_back(std::make_unique<VLSoftRaster>());
    }
}

int VLSoftRaster::GetWorkers() const { return m_workers ? m_workers->GetCount() : 1; }

// Textured primitives draw at once: their texture may go before the next
// Flush. A full queue is drawn before it takes more.
bool VLSoftRaster::_Queues(const VLRasterState& state)
{
    if (!_Queuing())
        return false;
    if (state.texture || m_queue.size() >= kMaxQueued) {
        _FlushQueue();
        return !state.texture && _Queuing();
    }
    return true;
}

void VLSoftRaster::_Queue(QueuedKind kind, const ScreenVertex* p, int count, const Ink& ink,
                          const VLRasterState& state)
{
    Queued& queued = m_queue.emplace_back();
    queued.kind = kind;
    std::copy_n(p, count, queued.p);
    queued.colour = ink.colour;
    queued.mapped = ink.mapped;
    queued.state = state;
    queued.left = m_left;
    queued.top = m_top;
    queued.right = m_right;
    queued.bottom = m_bottom;
    queued.clearFlags = 0;
    if (kind == QueuedKind::Clear) {
        queued.rowFirst = m_top;
        queued.rowEnd = m_bottom;
    } else {
        _RowSpan(p, count, m_top, m_bottom, queued.rowFirst, queued.rowEnd);
    }
    const Columns columns = kind == QueuedKind::Clear ? Columns{m_left, m_right} : _ColumnSpan(p, count);
    queued.columnFirst = columns.first;
    queued.columnEnd = columns.end;
    _Touch(queued.rowFirst, queued.rowEnd, columns);
}

// The rows a primitive with these corners may touch inside top .. bottom,
// with a row or so of margin round the corners: the drawing itself decides
// which pixels are covered.
void VLSoftRaster::_RowSpan(const ScreenVertex* p, int count, int top, int bottom, int& rowFirst, int& rowEnd)
{
    double minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, double(p[i].y));
        maxY = std::max(maxY, double(p[i].y));
    }
    rowFirst = LineAt(std::floor(minY) - 1.0, top, bottom);
    rowEnd = LineAt(std::ceil(maxY) + 2.0, top, bottom);
}

// The columns a primitive with these corners may touch inside the
// viewport, with a column or so of margin as for the rows.
VLSoftRaster::Columns VLSoftRaster::_ColumnSpan(const ScreenVertex* p, int count) const
{
    double minX = p[0].x, maxX = p[0].x;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, double(p[i].x));
        maxX = std::max(maxX, double(p[i].x));
    }
    return {LineAt(std::floor(minX) - 1.0, m_left, m_right), LineAt(std::ceil(maxX) + 2.0, m_left, m_right)};
}

// The rows' touched columns grow by these; where the kept layers are still
// due, they are put back there first.
void VLSoftRaster::_Touch(int rowFirst, int rowEnd, Columns columns)
{
    if (!m_noting || m_overlayOpen || columns.Empty())
        return;
    for (int y = rowFirst; y < rowEnd; ++y) {
        Columns& touched = m_touched[size_t(y)];
        const Columns grown = Hull(touched, columns);
        if (m_keptRowDue[size_t(y)])
            OutsideOf(grown, touched, [&](Columns run) { _PutBackKept(y, run); });
        touched = grown;
    }
}

void VLSoftRaster::_PutBackKept(int y, Columns columns)
{
    _CopyColumns(m_keptPixels.data(), m_keptDepth.data(), static_cast<uint8_t*>(m_screen->pixels), m_depthData, y,
                 columns);
}

void VLSoftRaster::_StopNoting()
{
    if (!m_noting)
        return;
    m_noting = false;
    for (int y = 0; y < m_height; ++y) {
        if (m_keptRowDue[size_t(y)]) {
            OutsideOf(Columns{0, m_width}, m_touched[size_t(y)], [&](Columns run) { _PutBackKept(y, run); });
            m_keptRowDue[size_t(y)] = 0;
        }
    }
}

void VLSoftRaster::_TouchSpan(const ScreenVertex* p, int count)
{
    int rowFirst = 0, rowEnd = 0;
    _RowSpan(p, count, m_top, m_bottom, rowFirst, rowEnd);
    _Touch(rowFirst, rowEnd, _ColumnSpan(p, count));
}

// Whoever flushes from outside reads or writes the screen: what the rows
// hold is no longer the raster's own doing.
void VLSoftRaster::Flush()
{
    _StopNoting();
    _FlushQueue();
}

void VLSoftRaster::_FlushQueue()
{
    if (m_keptOpen) {
        m_keptOpen = false;
        _ClearFrame();
    }
    if (m_overlayOpen) {
        m_overlayOpen = false;
        _StopNoting();
    }
    _DrawQueue();
    m_queue.clear();
}

// Several workers draw the queue band by band; a queue whose primitives'
// bounds together cover less than the screen's area is drawn here whole:
// waking the workers, and each band's pass over the whole queue, would cost
// more than they spare. The figures and shades a still frame draws in front
// of the kept layers are such a queue, drawn many times a second.
void VLSoftRaster::_DrawQueue()
{
    if (m_queue.empty() || !_Begin())
        return;
    size_t area = 0;
    for (const Queued& queued : m_queue)
        area += size_t(std::max(queued.rowEnd - queued.rowFirst, 0)) *
                size_t(std::max(queued.columnEnd - queued.columnFirst, 0));
    if (m_workers && area >= size_t(m_width) * size_t(m_height)) {
        for (const std::unique_ptr<VLSoftRaster>& band : m_bands) {
            band->m_screen = m_screen;
            band->m_width = m_width;
            band->m_height = m_height;
            band->m_depthData = m_depthData;
            band->m_byteChannels = m_byteChannels;
            band->m_black = m_black;
        }
        auto job = [this](int worker, int band) {
            const int top = band * kBandRows;
            m_bands[size_t(worker)]->_DrawQueued(m_queue, top, std::min(top + kBandRows, m_height));
        };
        m_workers->Run((m_height + kBandRows - 1) / kBandRows, job);
    } else {
        _DrawQueued(m_queue, 0, m_height);
        SetViewport(m_viewport);
    }
    _End();
}

void VLSoftRaster::BeginKeptLayers(uint32_t argb)
{
    Flush();
    if (!m_screen) {
        ClearDepth();
        return;
    }
    m_frameClear = _MakeInk(argb).mapped;
    m_keptOpen = true;
}

bool VLSoftRaster::EndKeptLayers()
{
    if (!m_keptOpen)
        return false;
    m_keptOpen = false;
    const KeptScreen screen = _KeptScreenNow();
    m_touched.assign(size_t(m_height), Columns{});
    if (m_keptValid && screen == m_keptScreen && m_queue == m_keptQueue && _PutBackLayers()) {
        m_queue.clear();
        m_noting = true;
        return true;
    }
    _ClearFrame();
    _DrawQueue();
    m_keptScreen = screen;
    _KeepLayers();
    m_keptQueue.swap(m_queue);
    m_queue.clear();
    m_overlayUnknown.clear();
    m_keptRowDue.assign(size_t(m_height), 0);
    m_noting = m_keptValid;
    return false;
}

void VLSoftRaster::BeginKeptOverlay()
{
    if (!m_noting)
        return;
    _FlushQueue();
    m_overlayOpen = true;
}

int VLSoftRaster::EndKeptOverlay()
{
    if (!m_overlayOpen)
        return 0;
    m_overlayOpen = false;
    if (m_queue != m_overlayQueue || m_overlayUnknown.size() != size_t(m_height)) {
        m_overlayQueue = m_queue;
        m_overlayUnknown.assign(size_t(m_height), Columns{0, m_width});
        m_overlayPixels.resize(size_t(m_screen->pitch) * size_t(m_height));
        m_overlayDepth.resize(size_t(m_width) * size_t(m_height));
    }
    const bool byColumns = std::all_of(m_queue.begin(), m_queue.end(), [](const Queued& queued) {
        return queued.kind == QueuedKind::Triangle && queued.state.fillMode == D3DFILL_SOLID && !queued.state.texture;
    });
    std::vector<uint8_t> covered(size_t(m_height), 0);
    for (const Queued& queued : m_queue)
        std::fill(covered.begin() + queued.rowFirst, covered.begin() + std::max(queued.rowFirst, queued.rowEnd),
                  uint8_t(1));
    std::vector<Columns> draw(size_t(m_height), Columns{});
    int putBack = 0;
    if (_Begin()) {
        for (int y = 0; y < m_height; ++y) {
            if (!covered[size_t(y)])
                continue;
            draw[size_t(y)] = _OverlayColumns(y, byColumns);
            putBack += draw[size_t(y)].first > 0 || draw[size_t(y)].end < m_width;
        }
        _End();
    }
    // The columns drawn, and the rows the overlay leaves, hold the kept
    // layers.
    _StopNoting();
    if (putBack == 0)
        _DrawQueue();
    else
        _DrawOverlayRows(draw);
    m_queue.clear();
    _KeepOverlay(draw);
    return putBack;
}

// In a row the overlay covers: what it left is put back outside the columns
// touched now or not known, the kept layers where they are due inside them;
// gives those columns, to be drawn (all of the row when the overlay is drawn
// by whole rows and any are).
VLSoftRaster::Columns VLSoftRaster::_OverlayColumns(int y, bool byColumns)
{
    const Columns touched = m_touched[size_t(y)];
    Columns draw = Hull(touched, m_overlayUnknown[size_t(y)]);
    if (!byColumns && !draw.Empty())
        draw = {0, m_width};
    auto* pixels = static_cast<uint8_t*>(m_screen->pixels);
    OutsideOf(Columns{0, m_width}, draw, [&](Columns run) {
        _CopyColumns(m_overlayPixels.data(), m_overlayDepth.data(), pixels, m_depthData, y, run);
    });
    if (m_keptRowDue[size_t(y)]) {
        OutsideOf(draw, touched, [&](Columns run) { _PutBackKept(y, run); });
        m_keptRowDue[size_t(y)] = 0;
    }
    return draw;
}

// What the overlay left in the columns drawn that nothing else touched is
// kept; the touched ones become those not known.
void VLSoftRaster::_KeepOverlay(const std::vector<Columns>& drawn)
{
    if (!_Begin())
        return;
    const auto* pixels = static_cast<const uint8_t*>(m_screen->pixels);
    for (int y = 0; y < m_height; ++y) {
        if (drawn[size_t(y)].Empty())
            continue;
        const Columns touched = m_touched[size_t(y)];
        OutsideOf(drawn[size_t(y)], touched, [&](Columns run) {
            _CopyColumns(pixels, m_depthData, m_overlayPixels.data(), m_overlayDepth.data(), y, run);
        });
        m_overlayUnknown[size_t(y)] = touched;
    }
    _End();
}

void VLSoftRaster::_CopyColumns(const uint8_t* pixels, const float* depth, uint8_t* toPixels, float* toDepth, int y,
                                Columns columns) const
{
    if (columns.Empty())
        return;
    const size_t bytes = m_screen->format->BytesPerPixel;
    const size_t at = size_t(y) * size_t(m_screen->pitch) + size_t(columns.first) * bytes;
    const size_t count = size_t(columns.end - columns.first);
    std::copy_n(pixels + at, count * bytes, toPixels + at);
    const size_t depthAt = size_t(y) * size_t(m_width) + size_t(columns.first);
    std::copy_n(depth + depthAt, count, toDepth + depthAt);
}

// The queue drawn here in each run of the rows with columns to draw, as the
// bands draw it, each row over its columns only.
void VLSoftRaster::_DrawOverlayRows(const std::vector<Columns>& draw)
{
    if (!_Begin())
        return;
    m_overlayColumns = draw.data();
    for (int y = 0; y < m_height;) {
        if (draw[size_t(y)].Empty()) {
            ++y;
            continue;
        }
        const int top = y;
        while (y < m_height && !draw[size_t(y)].Empty())
            ++y;
        _DrawQueued(m_queue, top, y);
    }
    m_overlayColumns = nullptr;
    SetViewport(m_viewport);
    _End();
}

// The clear BeginFrame asked for: the whole screen, as SDL fills it, and
// every depth.
void VLSoftRaster::_ClearFrame()
{
    m_depth.assign(size_t(m_width) * size_t(m_height), 1.0f);
    m_depthData = m_depth.data();
    SDL_FillRect(m_screen, nullptr, m_frameClear);
}

VLSoftRaster::KeptScreen VLSoftRaster::_KeptScreenNow() const
{
    const SDL_PixelFormat& format = *m_screen->format;
    return {m_width, m_height, m_screen->pitch, format.BytesPerPixel, {format.Rmask, format.Gmask, format.Bmask},
            m_frameClear};
}

void VLSoftRaster::_KeepLayers()
{
    m_keptValid = _Begin();
    if (!m_keptValid)
        return;
    const auto* pixels = static_cast<const uint8_t*>(m_screen->pixels);
    m_keptPixels.assign(pixels, pixels + size_t(m_screen->pitch) * size_t(m_height));
    m_keptDepth = m_depth;
    _End();
}

// On a screen that needs no lock the rows are put back as they are needed:
// before the raster draws into them, and the rest when it stops noting.
bool VLSoftRaster::_PutBackLayers()
{
    if (!SDL_MUSTLOCK(m_screen)) {
        m_depth.resize(m_keptDepth.size());
        m_depthData = m_depth.data();
        m_keptRowDue.assign(size_t(m_height), 1);
        return true;
    }
    if (!_Begin())
        return false;
    m_keptRowDue.assign(size_t(m_height), 0);
    std::copy(m_keptPixels.begin(), m_keptPixels.end(), static_cast<uint8_t*>(m_screen->pixels));
    m_depth = m_keptDepth;
    m_depthData = m_depth.data();
    _End();
    return true;
}

// Every queued primitive that may touch the rows top .. bottom - 1, drawn
// there in its viewport as it would have been drawn when given.
void VLSoftRaster::_DrawQueued(const std::vector<Queued>& queue, int top, int bottom)
{
    for (const Queued& queued : queue) {
        if (queued.rowEnd <= top || queued.rowFirst >= bottom)
            continue;
        m_left = queued.left;
        m_top = queued.top;
        m_right = queued.right;
        m_bottom = queued.bottom;
        m_clipTop = std::max(m_top, top);
        m_clipBottom = std::min(m_bottom, bottom);
        Ink ink{queued.colour, queued.mapped};
        switch (queued.kind) {
        case QueuedKind::Triangle: _DrawScreenTriangle(queued.p, ink, queued.state); break;
        case QueuedKind::Line: _DrawScreenLine(queued.p[0], queued.p[1], ink, queued.state); break;
        case QueuedKind::Point:
            _Plot(int(std::floor(queued.p[0].x)), int(std::floor(queued.p[0].y)), queued.p[0].z, ink, queued.state);
            break;
        case QueuedKind::Clear: _ClearRows(queued.clearFlags, ink, queued.p[0].z); break;
        }
    }
}

} // namespace Vexlor
