#pragma once

class QScreen;

namespace mainwindow {

// Start-up paints two windows the size of the screen, the splash and then the main window. The first write
// to a fresh page of memory costs the system a fault (about 11 µs on a virtual machine: 7 ms for the image
// of an 800 × 800 window), and the C library gives a big block back to the system as soon as it is freed.
// While start-up runs, blocks up to the size of a window image of this screen stay in the heap when they
// are freed, so the main window's image reuses the pages the splash screen has already written.
void keepScreenImagesInHeap(const QScreen* screen);

// Back to the C library's usual rule once the main window has been painted; what the heap kept is given
// back.
void stopKeepingScreenImages();

} // namespace mainwindow
