#pragma once

namespace mainwindow {

// The C library gives every block over 128 KB a mapping of its own at first, and only raises that bound
// (up to 32 MB, with twice as much kept free before the heap shrinks) as such blocks are freed. Start-up
// paints two windows the size of the screen, the splash and then the main window, and the first write to
// a fresh page costs the system a fault (about 11 µs on a virtual machine: 7 ms for the image of an
// 800 × 800 window). With the bounds set where the library would raise them anyway, the main window's
// image reuses the pages the splash window's image has written.
void keepLargeBlocksInHeap();

} // namespace mainwindow
