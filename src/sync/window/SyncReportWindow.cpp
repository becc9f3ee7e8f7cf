#include "sync/window/SyncReportWindow.h"

#include "formats/Summary.h"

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

QString counts(int added, int changed, int removed) {
    return QStringLiteral("%1 added, %2 changed, %3 removed").arg(added).arg(changed).arg(removed);
}

QTreeWidgetItem* line(QTreeWidgetItem* parent, const QString& words) {
    auto* item = new QTreeWidgetItem(parent, {words});
    item->setToolTip(0, words);
    return item;
}

} // namespace

QString syncSummaryLine(const SyncReport& report) {
    int came = 0, went = 0, conflicts = 0;
    for (const ModuleSummary& module : report.modules) {
        came += module.addedHere + module.changedHere + module.removedHere;
        went += module.addedThere + module.changedThere + module.removedThere;
        conflicts += static_cast<int>(module.conflicts.size());
    }
    QString summary = QStringLiteral("%1 came, %2 went").arg(came).arg(went);
    if (conflicts > 0)
        summary += conflicts == 1 ? QStringLiteral(", 1 conflict kept")
                                  : QStringLiteral(", %1 conflicts kept").arg(conflicts);
    if (report.finished())
        return QStringLiteral("Synchronized: ") + summary;
    if (report.fault == Fault::Stopped)
        return QStringLiteral("Synchronization stopped: ") + summary +
               QStringLiteral("; the next one goes on");
    return QStringLiteral("Synchronization not finished: ") + summary;
}

SyncReportWindow::SyncReportWindow(GoTo goTo, QWidget* parent) : QDialog(parent), goTo_(std::move(goTo)) {
    setObjectName(QStringLiteral("SyncReportWindow"));
    setWindowTitle(QStringLiteral("Sync Report"));
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("SyncReportHeading"));
    heading_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("SyncReportList"));
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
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
    list_->clear();
    int conflictNumber = 0;
    for (const ModuleSummary& module : report.modules) {
        auto* top = new QTreeWidgetItem(list_, {text(formats::moduleTitle(module.table))});
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        if (module.stoppedForMassDelete) {
            line(top, QStringLiteral("Nothing was changed: the sync would remove %1 entries here and %2 on "
                                     "the server, more than half of one side.")
                          .arg(module.wouldRemoveHere)
                          .arg(module.wouldRemoveThere));
        } else {
            line(top, QStringLiteral("Came here: ") +
                          counts(module.addedHere, module.changedHere, module.removedHere));
            line(top, QStringLiteral("Went to the server: ") +
                          counts(module.addedThere, module.changedThere, module.removedThere));
        }
        for (const ConflictCopy& conflict : module.conflicts) {
            QTreeWidgetItem* item =
                line(top, QStringLiteral("Conflict kept: the server's version of \"%1\" is "
                                         "a copy beside yours")
                              .arg(text(conflict.title)));
            auto* goTo = new QPushButton(QStringLiteral("Go to"), list_);
            goTo->setObjectName(QStringLiteral("GoToConflict%1").arg(++conflictNumber));
            connect(goTo, &QPushButton::clicked, this,
                    [this, table = module.table, rowid = conflict.rowid] { goTo_(table, rowid); });
            list_->setItemWidget(item, 1, goTo);
        }
        for (const std::string& back : module.cameBack)
            line(top, QStringLiteral("Kept, as a change wins over a removal: ") + text(back));
        for (const std::string& edited : module.leftWhileEdited)
            line(top,
                 QStringLiteral("Left for the next sync, as it was being changed here: ") + text(edited));
        for (const std::string& skipped : module.skipped)
            line(top, QStringLiteral("Skipped: ") + text(skipped));
        if (!module.problem.empty())
            line(top, QStringLiteral("Error: ") + text(module.problem) +
                          QStringLiteral(" The next sync goes on from here."));
        top->setExpanded(true);
    }
    if (!report.problem.empty()) {
        auto* top = new QTreeWidgetItem(list_, {QStringLiteral("Error")});
        line(top, text(report.problem));
        top->setExpanded(true);
    }
}

} // namespace davsync
