#pragma once

#include "sync/SyncRun.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class QTreeWidget;
class QLabel;

namespace davsync {

// The counts of a sync in one line for the status line: "Synchronized: 3 came, 1 went, 1 conflict kept".
QString syncSummaryLine(const SyncReport& report);
// The same, short enough for the sync's place on the status line beside its panels: "3 in, 1 out,
// 1 conflict"; the whole line shows when the pointer rests on it.
QString syncShortLine(const SyncReport& report);

// What the last sync did, module by module, for a person to read when they choose: what came here, what
// went to the server, each conflict copy kept with a Go to, what came back, what was skipped or left for
// the next sync, and every error with its cause. Not modal; a new report replaces what it shows.
class SyncReportWindow : public QDialog {
    Q_OBJECT
public:
    // Told the module's table and the rowid of a conflict copy chosen with Go to.
    using GoTo = std::function<void(store::Table table, std::int64_t rowid)>;

    SyncReportWindow(GoTo goTo, QWidget* parent = nullptr);
    void showReport(const SyncReport& report, const QString& when);

private:
    GoTo goTo_;
    QLabel* heading_ = nullptr;
    QTreeWidget* list_ = nullptr;
};

} // namespace davsync
