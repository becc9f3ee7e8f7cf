#include "exchange/ImportReading.h"

#include "ui/LocalPath.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <climits>

namespace exchange {
namespace {

// How long a reading runs before its progress window shows.
constexpr int kProgressAfterMs = 200;

ImportReading::Reader& testReader() {
    static ImportReading::Reader reader;
    return reader;
}

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

void ImportReading::setReaderForTests(Reader reader) {
    testReader() = std::move(reader);
}

ImportReading::ImportReading(QWidget* window, const QString& chosen, formats::Captions captions, Read read,
                             Ended ended, QObject* parent)
    : QObject(parent), window_(window), file_(ui::localPath(chosen)), read_(std::move(read)),
      ended_(std::move(ended)) {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Until the reading ends, what the user types or clicks in the window is refused: the import adds
    // to the window as it was when the file was chosen. The progress window is a window of its own, so
    // its Cancel still works.
    qApp->installEventFilter(this);

    progress_ = std::make_unique<QProgressDialog>(
        QCoreApplication::translate("exchange::ImportReading", "Reading \"%1\"...")
            .arg(QFileInfo(chosen).fileName()),
        QCoreApplication::translate("exchange::ImportReading", "Cancel"), 0, 0, window);
    progress_->setObjectName(QStringLiteral("ImportProgress"));
    progress_->setWindowTitle(QCoreApplication::translate("exchange::ImportReading", "Import Entries"));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(INT_MAX); // shown below, not by its own timer
    QTimer::singleShot(kProgressAfterMs, this, [this] {
        if (!finished_ && progress_)
            progress_->show();
    });

    Reader reader =
        testReader()
            ? testReader()
            : Reader([](const std::filesystem::path& file, const formats::Captions& captions,
                        const std::stop_token& stop) { return readImportFile(file, captions, stop); });
    job_ = ui::runThenCallback(
        this,
        [reader = std::move(reader), file = file_, captions = std::move(captions)](std::stop_token stop) {
            return reader(file, captions, stop);
        },
        [this](ui::JobResult<ReadImport> result) { delivered(std::move(result)); });
}

ImportReading::~ImportReading() {
    job_.reset();
    if (!finished_) {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

void ImportReading::finish() {
    finished_ = true;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    if (progress_) {
        progress_->hide();
        // Later: the dialog may be the sender of what ends the reading.
        progress_.release()->deleteLater();
    }
}

void ImportReading::cancel() {
    if (finished_)
        return;
    job_.reset();
    finish();
    if (ended_)
        ended_();
}

void ImportReading::delivered(ui::JobResult<ReadImport> result) {
    if (finished_)
        return;
    job_.reset();
    finish();
    ReadImport read;
    if (result.succeeded()) {
        read = std::move(*result.value);
    } else {
        read.summary.file = file_;
        read.summary.problem =
            QCoreApplication::translate("exchange::ImportReading", "The file \"%1\" could not be read: %2.")
                .arg(ui::qtPath(file_), QString::fromStdString(result.failure))
                .toStdString();
    }
    if (read_)
        read_(std::move(read));
    if (ended_)
        ended_();
}

bool ImportReading::eventFilter(QObject* watched, QEvent* event) {
    // Cancel (its button, Escape or cancel()) hides the progress window; queued, as the dialog is still
    // at work when it hides.
    if (watched == progress_.get() && event->type() == QEvent::Hide && !finished_) {
        QMetaObject::invokeMethod(this, &ImportReading::cancel, Qt::QueuedConnection);
        return false;
    }
    if (!watched->isWidgetType() || !window_)
        return false;
    // The window closing (the program ending) cancels the import too.
    if (watched == window_ && event->type() == QEvent::Close) {
        cancel();
        return false;
    }
    return isUserInput(event->type()) && static_cast<QWidget*>(watched)->window() == window_;
}

} // namespace exchange
