// The queue of projected primitives and its drawing in bands of rows, one
// band at a time on each worker.
#include "engine/VLBandWorkers.h"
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

int RowAt(double y, int top, int bottom) { return int(std::clamp(y, double(top), double(bottom))); }

} // namespace

VLSoftRaster::VLSoftRaster() = default;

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
        Flush();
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
        return;
    }
    // A row or so of margin round the corners: the drawing itself decides
    // which pixels are covered.
    double minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min(minY, double(p[i].y));
        maxY = std::max(maxY, double(p[i].y));
    }
    queued.rowFirst = RowAt(std::floor(minY) - 1.0, m_top, m_bottom);
    queued.rowEnd = RowAt(std::ceil(maxY) + 2.0, m_top, m_bottom);
}

void VLSoftRaster::Flush()
{
    if (m_keptOpen) {
        m_keptOpen = false;
        _ClearFrame();
    }
    _DrawQueue();
    m_queue.clear();
}

// Several workers draw the queue band by band; a queue whose primitives
// together cover fewer rows than the screen has is drawn here whole, since
// waking the workers would cost more than it spares.
void VLSoftRaster::_DrawQueue()
{
    if (m_queue.empty() || !_Begin())
        return;
    size_t rows = 0;
    for (const Queued& queued : m_queue)
        rows += size_t(queued.rowEnd - queued.rowFirst);
    if (m_workers && rows >= size_t(m_height)) {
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
    if (m_keptValid && screen == m_keptScreen && m_queue == m_keptQueue && _PutBackLayers()) {
        m_queue.clear();
        return true;
    }
    _ClearFrame();
    _DrawQueue();
    m_keptScreen = screen;
    _KeepLayers();
    m_keptQueue.swap(m_queue);
    m_queue.clear();
    return false;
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

bool VLSoftRaster::_PutBackLayers()
{
    if (!_Begin())
        return false;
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
