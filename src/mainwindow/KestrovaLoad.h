#pragma once

#include <QWidget>

namespace mainwindow {

// The splash window that covers the screen while start-up runs: borderless, maximized, not in the taskbar.
class KestrovaLoad : public QWidget {
    Q_OBJECT
public:
    explicit KestrovaLoad(QWidget* parent = nullptr);
    // Shows the splash over the whole screen, also where no window manager handles the maximized
    // state, and paints it at once.
    void showCoveringScreen();
};

} // namespace mainwindow
