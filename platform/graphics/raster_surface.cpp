// The raster surface on QImage / QPainter: antialiasing off, flat caps (the last pixel of a line
// is not drawn, so joined XOR segments share their vertex once), raster operations for the pen.
#include "platform/graphics/raster_surface_impl.h"

#include "platform/system/fault_in.h"

namespace platform {

// No image is allocated yet. Size and fill are held as pending until pixels are needed, and sizes
// below 1 become 1: (0,480) gives 1x480.
RasterSurface::RasterSurface(int width, int height, COLORREF fill)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->pending = true;
    m_impl->pendingWidth = std::max(1, width);
    m_impl->pendingHeight = std::max(1, height);
    m_impl->pendingFill = fill;
}

RasterSurface::RasterSurface(void* bits, int width, int height, int bitsPerPixel, int stride,
                             bool bottomUp)
    : m_impl(std::make_unique<Impl>()) {
    // QImage wraps the caller's buffer without copying, so the bits must outlive this surface. A
    // depth of 24 uses BGR888; any other depth is read as RGB32.
    m_impl->image = QImage(static_cast<uchar*>(bits), width, height, stride,
                           bitsPerPixel == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32);
    m_impl->flip = bottomUp;
    m_impl->queueable = false;
}

RasterSurface::~RasterSurface() = default;

int RasterSurface::Width() const {
    // Until the image is materialized, the pending size is reported.
    return m_impl->pending ? m_impl->pendingWidth : m_impl->image.width();
}
int RasterSurface::Height() const {
    return m_impl->pending ? m_impl->pendingHeight : m_impl->image.height();
}

void RasterSurface::Flush() {
    m_impl->End();
}

void RasterSurface::SetDirectLines(bool on) {
    m_impl->Invalidate();
    m_impl->directLines = on;
}

// This is true only while pending. The colour is written only when a pointer is given.
bool RasterSurface::OneColour(COLORREF* colour) const {
    if (m_impl->pending && colour)
        *colour = m_impl->pendingFill;
    return m_impl->pending;
}

// The pointer is to the member image, so it stays valid only as long as this surface.
void* RasterSurface::NativeImage() {
    m_impl->Materialize();
    m_impl->End();
    return &m_impl->image;
}

COLORREF RasterSurface::Pixel(int x, int y) {
    m_impl->Materialize();
    QImage& img = m_impl->image;
    // Out-of-range coordinates return CLR_INVALID before End runs.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return CLR_INVALID;
    m_impl->End();
    // y counts from the top. For a flipped image the row is mirrored: with height 100, y 0 reads
    // row 99.
    return FromRgb(img.pixel(x, m_impl->flip ? img.height() - 1 - y : y));
}

void RasterSurface::DrawUnder(bool on) {
    // Queued lines are finished before the under state is reset, and the whole record is cleared
    // before on is set.
    m_impl->FinishLines();
    m_impl->under = {};
    m_impl->under.on = on;
}

void RasterSurface::BeginUnderArticle() {
    Impl::Under& u = m_impl->under;
    u.refused = false;
    u.coloured = false;
    u.set.clear();
}

bool RasterSurface::EndUnderArticle() {
    Impl::Under& u = m_impl->under;
    // A refused article zeroes every pixel noted in set. The set is emptied either way.
    if (u.refused)
        for (uint32_t* p : u.set)
            *p = 0;
    u.set.clear();
    return !u.refused;
}

RECT RasterSurface::DrawnBox() const {
    if (m_impl->drawnAll)
        return RECT{0, 0, Width(), Height()};
    const QRect box = m_impl->drawn & m_impl->image.rect();
    // QRect's right() and bottom() are inclusive, hence the +1. For example, QRect(2,3,4,5) gives
    // RECT{2,3,6,8}.
    return box.isEmpty() ? RECT{} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
}

void RasterSurface::Fill(COLORREF colour) {
    m_impl->DrewAll();
    // While pending, a fill only changes the colour the surface will start with.
    if (m_impl->pending) {
        m_impl->pendingFill = colour;
        return;
    }
    m_impl->End();
    m_impl->image.fill(ToQColor(colour));
}

void RasterSurface::ReadyPixels() {
    Impl& m = *m_impl;
    const QSize size(m.pendingWidth, m.pendingHeight);
    // Nothing is done if the surface is not pending or the readied image already has the pending
    // size.
    if (!m.pending || m.readied.size() == size)
        return;
    m.readied = QImage(size, QImage::Format_RGB32);
    if (!m.readied.isNull())
        FaultInAhead(m.readied.bits(), size_t(m.readied.sizeInBytes()));
}

void RasterSurface::Resize(int width, int height, COLORREF fill) {
    m_impl->DrewAll();
    // A pending surface with the same fill just takes the new size. A readied image of the wrong
    // size is dropped.
    if (m_impl->pending && fill == m_impl->pendingFill) {
        m_impl->pendingWidth = std::max(1, width);
        m_impl->pendingHeight = std::max(1, height);
        if (m_impl->readied.size() != QSize(m_impl->pendingWidth, m_impl->pendingHeight))
            m_impl->readied = QImage();
        return;
    }
    m_impl->Materialize();
    m_impl->End();
    QImage next(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    next.fill(ToQColor(fill));
    {
        QPainter p(&next);
        // Source composition copies the old pixels instead of blending them. Any area beyond the
        // old size keeps the fill.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, m_impl->image);
    }
    m_impl->image = next;
    m_impl->flip = false;
}

bool RasterSurface::SavePng(const std::string& path) {
    m_impl->Materialize();
    m_impl->End();
    // A flipped image is mirrored so the file is always top-down.
    QImage img = m_impl->flip ? m_impl->image.mirrored(false, true) : m_impl->image;
    return img.save(QString::fromStdString(path), "PNG");
}

std::vector<uint32_t> RasterSurface::Pixels() {
    m_impl->Materialize();
    m_impl->End();
    QImage img = m_impl->image.convertToFormat(QImage::Format_RGB32);
    if (m_impl->flip)
        img = img.mirrored(false, true);
    std::vector<uint32_t> out(size_t(img.width()) * size_t(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        // Only width pixels of each row are copied, so any stride padding is skipped. The vector
        // holds width×height entries, row by row from the top.
        std::copy(row, row + img.width(), out.begin() + ptrdiff_t(y) * img.width());
    }
    return out;
}

} // namespace platform
