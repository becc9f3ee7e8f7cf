/*
 * Puts the outcome of a sync into words: a full sentence, a short form, and a window with a tree
 * of details. Both one-line forms add up the modules' numbers through the same helper, and the
 * window's heading reuses the full sentence. The tree gets one top entry per module with its
 * counts, conflicts and notes beneath, and is built anew from the report on each showing. The
 * window does not keep the report: a conflict's button carries its own table and row, and hands
 * them to the callback given at construction.
 */
#include "sync/window/SyncReportWindow.h"

#include "formats/Summary.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace davsync {
namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// "2 added, 1 removed": the parts that are not naught.
QString counts(int added, int changed, int removed) {
    // Stays empty when all three numbers are zero; showReport tests for that to leave out a whole
    // line.
    QStringList parts;
    if (added > 0)
        parts << QCoreApplication::translate("davsync::SyncReportWindow", "%1 added").arg(added);
    if (changed > 0)
        parts << QCoreApplication::translate("davsync::SyncReportWindow", "%1 changed").arg(changed);
    if (removed > 0)
        parts << QCoreApplication::translate("davsync::SyncReportWindow", "%1 removed").arg(removed);
    return parts.join(QStringLiteral(", "));
}

// The parent owns the new item. The tooltip repeats the words because a long line is cut short
// when the column is too narrow for it.
QTreeWidgetItem* line(QTreeWidgetItem* parent, const QString& words) {
    auto* item = new QTreeWidgetItem(parent, {words});
    item->setToolTip(0, words);
    return item;
}

struct Totals {
    int came = 0, went = 0, conflicts = 0;
};

// Sums over all modules, counting changes and removals as well as additions: 2 added, 1 changed
// and 1 removed here make 4 came. The removals a halted module would have made are not part of the
// sums.
Totals totalsOf(const SyncReport& report) {
    Totals totals;
    for (const ModuleSummary& module : report.modules) {
        totals.came += module.addedHere + module.changedHere + module.removedHere;
        totals.went += module.addedThere + module.changedThere + module.removedThere;
        totals.conflicts += static_cast<int>(module.conflicts.size());
    }
    return totals;
}

} // namespace

// The numbers are given for an unfinished sync too, since part of the work may have been done.
// With 3 came, 1 went and one conflict, a finished sync reads "Synchronized: 3 came, 1 went, 1
// conflict kept". Any fault other than Stopped ends in the last, general wording.
QString syncSummaryLine(const SyncReport& report) {
    const Totals totals = totalsOf(report);
    QString summary = QCoreApplication::translate("davsync::SyncReportWindow", "%1 came, %2 went")
                          .arg(totals.came)
                          .arg(totals.went);
    if (totals.conflicts > 0)
        summary += totals.conflicts == 1
                       ? QCoreApplication::translate("davsync::SyncReportWindow", ", 1 conflict kept")
                       : QCoreApplication::translate("davsync::SyncReportWindow", ", %1 conflicts kept")
                             .arg(totals.conflicts);
    if (report.finished())
        return QCoreApplication::translate("davsync::SyncReportWindow", "Synchronized: ") + summary;
    if (report.fault == Fault::Stopped)
        return QCoreApplication::translate("davsync::SyncReportWindow", "Synchronization stopped: ") +
               summary + QCoreApplication::translate("davsync::SyncReportWindow", "; the next one goes on");
    return QCoreApplication::translate("davsync::SyncReportWindow", "Synchronization not finished: ") +
           summary;
}

// Only a finished sync shows its numbers here; a stopped or failed one gives just its state, and
// syncSummaryLine has the rest.
QString syncShortLine(const SyncReport& report) {
    const Totals totals = totalsOf(report);
    QString summary = QCoreApplication::translate("davsync::SyncReportWindow", "%1 in, %2 out")
                          .arg(totals.came)
                          .arg(totals.went);
    if (totals.conflicts > 0)
        summary += totals.conflicts == 1
                       ? QCoreApplication::translate("davsync::SyncReportWindow", ", 1 conflict")
                       : QCoreApplication::translate("davsync::SyncReportWindow", ", %1 conflicts")
                             .arg(totals.conflicts);
    if (report.finished())
        return summary;
    if (report.fault == Fault::Stopped)
        return QCoreApplication::translate("davsync::SyncReportWindow", "Sync stopped");
    return QCoreApplication::translate("davsync::SyncReportWindow", "Sync not finished");
}

// The callback is called on a click without a check, so it must be callable for as long as the
// window lives.
SyncReportWindow::SyncReportWindow(GoTo goTo, QWidget* parent) : QDialog(parent), goTo_(std::move(goTo)) {
    setObjectName(QStringLiteral("SyncReportWindow"));
    setWindowTitle(QCoreApplication::translate("davsync::SyncReportWindow", "Sync Report"));
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("SyncReportHeading"));
    heading_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("SyncReportList"));
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    // The last column would otherwise take the spare width. It goes to the text in column 0
    // instead, and column 1 stays as wide as its buttons need.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    // Wide enough for a module's counts and a conflict's title without a scroll bar at either density.
    resize(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 70, fontMetrics().height() * 24);
}

void SyncReportWindow::showReport(const SyncReport& report, const QString& when) {
    heading_->setText(syncSummaryLine(report) + QStringLiteral(" (") + when + QStringLiteral(")."));
    // Removes the previous report's entries along with their buttons, so the window can be reused
    // for one sync after another.
    list_->clear();
    int conflictNumber = 0;
    for (const ModuleSummary& module : report.modules) {
        auto* top = new QTreeWidgetItem(list_, {text(formats::moduleTitle(module.table))});
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        // A module halted this way shows the removals it held back in place of its counts; the
        // conflicts and notes below are still listed if it has any.
        if (module.stoppedForMassDelete) {
            line(top, QCoreApplication::translate(
                          "davsync::SyncReportWindow",
                          "Nothing was changed: the sync would remove %1 entries here and %2 on "
                          "the server, more than half of one side.")
                          .arg(module.wouldRemoveHere)
                          .arg(module.wouldRemoveThere));
        } else {
            const QString came = counts(module.addedHere, module.changedHere, module.removedHere);
            const QString went = counts(module.addedThere, module.changedThere, module.removedThere);
            if (!came.isEmpty())
                line(top, QCoreApplication::translate("davsync::SyncReportWindow", "Came here: ") + came);
            if (!went.isEmpty())
                line(top,
                     QCoreApplication::translate("davsync::SyncReportWindow", "Went to the server: ") + went);
            // Not said when the module has a problem, as the error line further down then explains
            // the missing counts.
            if (came.isEmpty() && went.isEmpty() && module.problem.empty())
                line(top, QCoreApplication::translate("davsync::SyncReportWindow", "Nothing came or went."));
        }
        for (const ConflictCopy& conflict : module.conflicts) {
            QTreeWidgetItem* item =
                line(top, QCoreApplication::translate("davsync::SyncReportWindow", "Conflict kept: ") +
                              text(conflict.title));
            // Replaces the tooltip that line() set with an explanation of what was kept.
            item->setToolTip(0, QCoreApplication::translate(
                                    "davsync::SyncReportWindow",
                                    "Changed here and on the server: the server's version is kept as "
                                    "a copy beside yours. Go to shows the copy."));
            auto* goTo =
                new QPushButton(QCoreApplication::translate("davsync::SyncReportWindow", "Go to"), list_);
            // The number runs on across modules, so names stay unique within a report: two
            // conflicts in the first module and one in the second give GoToConflict1 to
            // GoToConflict3.
            goTo->setObjectName(QStringLiteral("GoToConflict%1").arg(++conflictNumber));
            // Table and row are captured by value because the report is only borrowed for this
            // call, while the button can be clicked long after it.
            connect(goTo, &QPushButton::clicked, this,
                    [this, table = module.table, rowid = conflict.rowid] { goTo_(table, rowid); });
            // The list takes ownership of the button and places it beside the conflict's text.
            list_->setItemWidget(item, 1, goTo);
        }
        for (const std::string& back : module.cameBack)
            line(top, QCoreApplication::translate("davsync::SyncReportWindow",
                                                  "Kept, as a change wins over a removal: ") +
                          text(back));
        for (const std::string& edited : module.leftWhileEdited)
            line(top, QCoreApplication::translate("davsync::SyncReportWindow",
                                                  "Left for the next sync, as it was being changed here: ") +
                          text(edited));
        for (const std::string& skipped : module.skipped)
            line(top, QCoreApplication::translate("davsync::SyncReportWindow", "Skipped: ") + text(skipped));
        if (!module.problem.empty())
            line(top, QCoreApplication::translate("davsync::SyncReportWindow", "Error: ") +
                          text(module.problem) +
                          QCoreApplication::translate("davsync::SyncReportWindow",
                                                      " The next sync goes on from here."));
        // New entries start collapsed, which would hide the lines under the module's title.
        top->setExpanded(true);
    }
    // A problem of the sync as a whole belongs to no module, so it gets a top entry of its own
    // after them. It can appear together with module entries that carry their own errors.
    if (!report.problem.empty()) {
        auto* top =
            new QTreeWidgetItem(list_, {QCoreApplication::translate("davsync::SyncReportWindow", "Error")});
        line(top, text(report.problem));
        top->setExpanded(true);
    }
}

} // namespace davsync
