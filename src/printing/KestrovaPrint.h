#pragma once

#include "printing/ReportRecords.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QButtonGroup;
class QCloseEvent;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace printing {

// The Print window: picks a module's report file and a destination, printer or screen, and runs the
// report. Not modal; it stays open after a report has run. Closing it unloads (deletes) it.
class KestrovaPrint : public QWidget {
    Q_OBJECT
public:
    // The organizer database as it stands when a report runs, asked anew each time: the file may be let
    // go while the window is open. None means nothing is to be printed (the user has been told why).
    using DatabaseNow = std::function<std::optional<ReportDatabase>()>;

    // Reports read the database (none given: no database) and are looked for in the folder;
    // showMainWindow is called by Done once the window has been unloaded.
    KestrovaPrint(DatabaseNow database, QString folder, std::function<void()> showMainWindow,
                  QWidget* parent = nullptr);

    // The report file path and destination code the Print button would run now.
    QString selectedReportFile() const;
    int selectedDestination() const;

signals:
    // Emitted when the window is closed, by Done, by its frame or by its owner.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void print();
    void done();

    DatabaseNow database_;
    QString folder_;
    std::function<void()> showMainWindow_;
    QRadioButton* option7_ = nullptr;
    QRadioButton* option8_ = nullptr;
    QRadioButton* option9_ = nullptr;
    QRadioButton* option4_ = nullptr;
    QRadioButton* option5_ = nullptr;
};

} // namespace printing
