#include "mainwindow/HeapBounds.h"

#include <malloc.h>

namespace mainwindow {

void keepLargeBlocksInHeap() {
    // The C library's own ceiling for the bound it raises, on 64-bit systems.
    constexpr int kLargestInHeap = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargestInHeap);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargestInHeap);
}

} // namespace mainwindow
