/*
 * Builds the About window in code at fixed twip positions and keeps at most one open through
 * showFor. Closing the window deletes it, which clears the guarded pointer showFor keeps, so the
 * next call builds a fresh one. OK hands the focus back to the main window before it closes this
 * one.
 */
#include "mainwindow/KestrovaAbout.h"

#include "ui/Twips.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace mainwindow {

// It has no Qt parent, so the main window is only remembered for OK and does not own this window.
// CustomizeWindowHint drops the default title bar buttons, leaving the title and the close button.
KestrovaAbout::KestrovaAbout(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("KestrovaAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Kestrova 95 - About"));
    setFixedSize(ui::twipsToPixels(6690, this), ui::twipsToPixels(2895, this));

    auto* title = new QLabel(tr("Kestrova 95 - The Integrated Personal Organizer for Windows 95!"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    ui::placeTwips(title, 60, 60, 5655, 195);

    const QStringList leftLines = {tr("Version 4.0 for Linux, built with Qt and SQLite."),
                                   tr("Your entries stay in Kestrova.mdb in your organizer folder.")};
    for (int i = 0; i < leftLines.size(); ++i) {
        auto* line = new QLabel(leftLines[i], this);
        // The numbering goes on from the title's Label1: these two are Label2 and Label3, the
        // centred lines below Label4 to Label7.
        line->setObjectName(QStringLiteral("Label%1").arg(i + 2));
        ui::placeTwips(line, 60, 300 + 240 * i, 6600, 195);
    }
    const QStringList centredLines = {tr("Written by the Kestrova 95 developers."),
                                      tr("Phone/Address Book, Calendar/Scheduler and Journal/Diary"),
                                      tr("in one place, kept safe on your own computer."),
                                      tr("Press F1 in the organizer for help.")};
    for (int i = 0; i < centredLines.size(); ++i) {
        auto* line = new QLabel(centredLines[i], this);
        line->setObjectName(QStringLiteral("Label%1").arg(i + 4));
        line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        ui::placeTwips(line, 0, 1080 + 240 * i, 6675, 195);
    }
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    ui::placeTwips(ok, 2580, 2340, 1635, 375);
    connect(ok, &QPushButton::clicked, this, &KestrovaAbout::ok);
    ui::centreOnScreen(this);
}

KestrovaAbout* KestrovaAbout::showFor(QWidget* mainWindow) {
    static QPointer<KestrovaAbout> open;
    // While a window is open the argument is ignored: the open one keeps the main window it was
    // built with.
    if (!open)
        open = new KestrovaAbout(mainWindow);
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

// Only OK raises the main window; the title bar's close button just closes this one.
void KestrovaAbout::ok() {
    if (mainWindow_) {
        mainWindow_->show();
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
    close();
}

} // namespace mainwindow
