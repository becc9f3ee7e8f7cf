/*
 * Lets the user pick a module and a destination, then passes the matching report file, the
 * destination and the current database to run. The database comes from a callback asked at each
 * print, so the window holds no database value of its own. Done closes the window and then calls
 * back to show the main one, while closing by either route emits unloaded.
 */
#include "printing/KestrovaPrint.h"

#include "printing/ReportEngine.h"
#include "ui/Twips.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace printing {
namespace {

// The QRect only carries four twips numbers, left, top, width and height; placeTwips does the
// placing.
QRadioButton* optionButton(QWidget* parent, const char* name, const QString& caption, QRect twips) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    ui::placeTwips(button, twips.x(), twips.y(), twips.width(), twips.height());
    return button;
}

} // namespace

KestrovaPrint::KestrovaPrint(DatabaseNow database, QString folder, std::function<void()> showMainWindow,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), database_(std::move(database)), folder_(std::move(folder)),
      showMainWindow_(std::move(showMainWindow)) {
    setObjectName(QStringLiteral("KestrovaPrint"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Kestrova 95 Print Screen"));
    // The layout's sizes were made for a narrow 8 point dialog font; Arial (or its metric twin
    // Liberation Sans) keeps every caption whole within them.
    setFont(QFont(QStringLiteral("Arial"), 8));
    // At 15 twips to the pixel this is 348 by 195 pixels.
    resize(ui::twipsToPixels(5220, this), ui::twipsToPixels(2925, this));
    move(ui::twipsToPixels(2070, this), ui::twipsToPixels(2925, this));

    auto* frame3 = new QGroupBox(tr("Print From:"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    ui::placeTwips(frame3, 90, 360, 5025, 705);
    option7_ = optionButton(frame3, "Option7", tr("Phone/Address Book"), {60, 300, 1845, 195});
    option8_ = optionButton(frame3, "Option8", tr("Calendar/Scheduler"), {1920, 300, 1725, 225});
    option9_ = optionButton(frame3, "Option9", tr("Journal/Diary"), {3690, 300, 1275, 225});

    // Drawn behind the destination buttons, which belong to the window itself.
    auto* frame2 = new QGroupBox(tr("Print to:"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    ui::placeTwips(frame2, 3990, 1110, 1125, 1335);
    // These two are placed from the window's corner, not the frame's: 4140 is 150 twips inside the
    // left edge of Frame2 at 3990.
    option4_ = optionButton(this, "Option4", tr("Printer"), {4140, 1560, 795, 195});
    option5_ = optionButton(this, "Option5", tr("Screen"), {4140, 1860, 855, 195});
    frame2->lower();

    // Each group allows one checked button, so picking a destination leaves the module choice
    // alone. With the defaults set below, each group then keeps one button checked.
    auto* modules = new QButtonGroup(this);
    for (QRadioButton* button : {option7_, option8_, option9_})
        modules->addButton(button);
    auto* destinations = new QButtonGroup(this);
    for (QRadioButton* button : {option4_, option5_})
        destinations->addButton(button);
    option7_->setChecked(true);
    option4_->setChecked(true);

    auto* command1 = new QPushButton(tr("&Print"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    ui::placeTwips(command1, 750, 1680, 1245, 405);
    connect(command1, &QPushButton::clicked, this, &KestrovaPrint::print);
    auto* command2 = new QPushButton(tr("&Done"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    ui::placeTwips(command2, 2100, 1680, 1215, 405);
    connect(command2, &QPushButton::clicked, this, &KestrovaPrint::done);
}

// The file name is joined to the folder with a slash: for folder "/data" and Calendar/Scheduler
// the result is "/data/kestpl.rpt". With no button checked the path would be empty.
QString KestrovaPrint::selectedReportFile() const {
    QString path;
    if (option7_->isChecked())
        path = folder_ + QStringLiteral("/kestph.rpt");
    if (option8_->isChecked())
        path = folder_ + QStringLiteral("/kestpl.rpt");
    if (option9_->isChecked())
        path = folder_ + QStringLiteral("/kestjo.rpt");
    return path;
}

// Falls back to the printer if neither button is checked.
int KestrovaPrint::selectedDestination() const {
    int destination = kDestinationPrinter;
    if (option4_->isChecked())
        destination = kDestinationPrinter;
    if (option5_->isChecked())
        destination = kDestinationScreen;
    return destination;
}

void KestrovaPrint::print() {
    // Without a callback a default ReportDatabase is used and the report still runs; a callback
    // that returns no value means nothing is printed.
    const std::optional<ReportDatabase> database = database_ ? database_() : ReportDatabase{};
    if (database)
        run(*database, selectedReportFile(), selectedDestination());
}

void KestrovaPrint::done() {
    // The window is deleted once control is back in the event loop, so the callback is still ours.
    const auto showMainWindow = showMainWindow_;
    // close() runs closeEvent before it returns, so unloaded is emitted before the main window is
    // shown. After this call only the local copy is used, not a member.
    close();
    if (showMainWindow)
        showMainWindow();
}

// Reached from Done and from the frame's close control alike, but only Done goes on to call
// showMainWindow_.
void KestrovaPrint::closeEvent(QCloseEvent* event) {
    event->accept();
    emit unloaded();
}

} // namespace printing
