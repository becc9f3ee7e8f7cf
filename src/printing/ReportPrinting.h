#pragma once

#include "printing/ReportDocument.h"
#include "printing/ReportPages.h"
#include "ui/RunThenCallback.h"

#include <QPrinter>
#include <QProgressDialog>
#include <QString>
#include <memory>

namespace printing {

// A report being printed: its records read, laid out and sent to the printer beside the window's thread,
// with this window, not modal, showing how far it has come and Stop. Stop, or closing the window, stops
// the work and cancels the print job, so no part of the report is printed. A failure is shown in an error
// message naming the file and the printer. It deletes itself when the work has ended or it is closed.
class ReportPrinting : public QProgressDialog {
    Q_OBJECT
public:
    ReportPrinting(ReportSource source, std::unique_ptr<QPrinter> printer, const QString& reportFilePath,
                   QWidget* parent = nullptr);
    ~ReportPrinting() override;

    bool busy() const { return job_.holdsJob(); }

signals:
    // The work ended: printed, or stopped or failed with nothing printed.
    void ended(bool printed);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showProgress();
    void end(ui::JobResult<bool> result);

    QString reportFilePath_;
    QString printerName_;
    std::shared_ptr<ReportProgress> progress_ = std::make_shared<ReportProgress>();
    // Last, so it is let go (the work stopped and waited for) before anything else goes.
    ui::JobHandle job_;
};

} // namespace printing
