#include "mainwindow/ScreenImageMemory.h"

#include <QScreen>
#include <malloc.h>

namespace mainwindow {
namespace {

// The C library's own starting values of both thresholds.
constexpr int kUsualThreshold = 128 * 1024;
// The largest block the C library lets the heap serve instead of a mapping of its own.
constexpr qint64 kLargestThreshold = 32 * 1024 * 1024;

} // namespace

void keepScreenImagesInHeap(const QScreen* screen) {
    if (!screen)
        return;
    const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
    // Four bytes a pixel, and room for the image's own header and the allocator's.
    const qint64 threshold = qint64(pixels.width()) * pixels.height() * 4 + 1024 * 1024;
    if (threshold > kLargestThreshold)
        return;
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(threshold));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * threshold));
}

void stopKeepingScreenImages() {
    mallopt(M_MMAP_THRESHOLD, kUsualThreshold);
    mallopt(M_TRIM_THRESHOLD, kUsualThreshold);
    malloc_trim(0);
}

} // namespace mainwindow
