#pragma once

#include "exchange/Import.h"
#include "ui/RunThenCallback.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace exchange {

// The reading of a file to import, on a worker beside the window (runThenCallback). While it runs the
// user's input to the window is refused, so nothing changes in what the import is about to add to; a
// reading that takes more than a moment shows a window-modal progress window ("ImportProgress") whose
// Cancel, like the window closing, stops the reading within a moment and adds nothing.
class ImportReading : public QObject {
public:
    // Called on the window's thread with what was read (a failure on the worker becomes a refused
    // reading that says why), or, when the reading was cancelled, never. Either way ended follows.
    using Read = std::function<void(ReadImport read)>;
    using Ended = std::function<void()>;

    ImportReading(QWidget* window, const QString& chosen, formats::Captions captions, Read read, Ended ended,
                  QObject* parent);
    // Stops the reading and waits for the worker (a moment: it looks at the stop as it reads).
    ~ImportReading() override;
    ImportReading(const ImportReading&) = delete;
    ImportReading& operator=(const ImportReading&) = delete;

    // Ends the reading with nothing read: the worker is stopped and its result dropped.
    void cancel();

    // The reader the worker runs; the import's own unless a test puts one in its place.
    using Reader = std::function<ReadImport(const std::filesystem::path&, const formats::Captions&,
                                            const std::stop_token&)>;
    static void setReaderForTests(Reader reader);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void delivered(ui::JobResult<ReadImport> result);
    void finish();

    QPointer<QWidget> window_;
    std::filesystem::path file_;
    Read read_;
    Ended ended_;
    bool finished_ = false;
    std::unique_ptr<QProgressDialog> progress_;
    // Last, so the worker is stopped and waited for first.
    ui::JobHandle job_;
};

} // namespace exchange
