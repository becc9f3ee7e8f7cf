#pragma once

#include <QObject>
#include <QString>

namespace mainwindow {

// F1 opens the help from every window of the organizer: the main window has its Help command, and this
// filter takes F1 in the others (Options, Print, About, Backup/Restore, report previews).
class HelpKeyFilter : public QObject {
    Q_OBJECT
public:
    // Installs one filter on the application for the program's lifetime; a later call changes the
    // folder the help viewer starts in.
    static void install(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit HelpKeyFilter(QString folder, QObject* parent);
    QString folder_;
};

} // namespace mainwindow
