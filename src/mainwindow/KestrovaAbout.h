#pragma once

#include <QWidget>

namespace mainwindow {

// The About window: the product line and six credit lines, centred on the screen; OK brings the main
// window to the front and closes it.
class KestrovaAbout : public QWidget {
    Q_OBJECT
public:
    explicit KestrovaAbout(QWidget* mainWindow);

    // Shows the one About window of the main window, creating it when none is open.
    static KestrovaAbout* showFor(QWidget* mainWindow);

private:
    void ok();
    QWidget* mainWindow_;
};

} // namespace mainwindow
