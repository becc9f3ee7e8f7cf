#pragma once

#include <QWidget>

namespace mainwindow {

// The splash window that covers the screen while start-up runs: borderless, maximized, not in the taskbar.
class KestrovaLoad : public QWidget {
    Q_OBJECT
public:
    explicit KestrovaLoad(QWidget* parent = nullptr);
};

} // namespace mainwindow
