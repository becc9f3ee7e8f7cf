/*
 * Puts report and text files into the current folder for the printing tests, opens the organizer
 * database from there and reads finished PDFs back through the external pdftotext program. Preview
 * windows are found among the application's top-level widgets, so no list of them is kept. The
 * current folder must be set before a helper is called, as paths are worked out at the call.
 */
#include "PrintingTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace printing_test {

// connection_ is declared before database_ and so is ready to be read here. Without a connection
// the path is resolved separately, so messages can still name the file.
OpenedDatabase::OpenedDatabase()
    : connection_(store::openOrganizerDatabase(std::filesystem::current_path()).connection),
      database_{connection_.get(), connection_
                                       ? connection_->path()
                                       : store::resolveDatabasePath(std::filesystem::current_path())} {}

void copyShippedReport(const QString& fileName) {
    const QString source = QStringLiteral(KESTROVA_DATA_DIR "/reports/") + fileName;
    const QString target = QDir::current().filePath(fileName);
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
}

QString writeFile(const QString& fileName, const QByteArray& content) {
    const QString path = QDir::current().absoluteFilePath(fileName);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    return path;
}

QString pdfText(const QString& pdfPath) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    EXPECT_FALSE(program.isEmpty()) << "pdftotext is needed (package poppler-utils, see scripts/setup.sh)";
    // EXPECT_FALSE does not leave the function, so this return keeps an empty program from being
    // started.
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<printing::ReportPreview*> openPreviews() {
    std::vector<printing::ReportPreview*> previews;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<printing::ReportPreview*>(widget); preview && preview->isVisible())
            previews.push_back(preview);
    return previews;
}

bool waitUntilIdle(const printing::ReportPreview& preview, int milliseconds) {
    return QTest::qWaitFor([&preview] { return !preview.busy(); }, milliseconds);
}

void closePreviews() {
    for (printing::ReportPreview* preview : openPreviews())
        preview->close();
    // Deferred deletions normally wait for the event loop; sending them here destroys the closed
    // windows before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace printing_test
