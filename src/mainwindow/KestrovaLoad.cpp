/*
 * Builds the splash as one framed block of centred labels and two sunken lines at fixed twip
 * positions, then shows and paints it in a single call, without waiting for the event loop.
 */
#include "mainwindow/KestrovaLoad.h"

#include "ui/Twips.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QScreen>

namespace mainwindow {
namespace {

QLabel* addCentredLabel(QWidget* frame, const QString& text, int top, int height, double points, bool bold,
                        bool italic = false) {
    auto* label = new QLabel(text, frame);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // In the 6495 wide frame, 60 + 6375 leaves 60 on the right as well, so centred text is centred
    // in the frame.
    ui::placeTwips(label, 60, top, 6375, height);
    return label;
}

void addLine(QWidget* frame, int left, int right, int top) {
    auto* line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    ui::placeTwips(line, left, top, right - left, 30);
}

} // namespace

KestrovaLoad::KestrovaLoad(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("KestrovaLoad"));
    setWindowState(Qt::WindowMaximized);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    ui::placeTwips(frame, 1612, 1702, 6495, 3495);
    addCentredLabel(frame, QStringLiteral("Kestrova 95"), 240, 1155, 51.75, true)->setObjectName("Label1");
    addCentredLabel(frame, tr("Version 4.0"), 1260, 555, 21.75, false)->setObjectName("Label2");
    addCentredLabel(frame, tr("Loading..."), 1800, 330, 14.25, true)->setObjectName("Label3");
    addLine(frame, 840, 6180, 2280);
    auto* slogan =
        addCentredLabel(frame, tr("The Integrated Personal Organizer!"), 2340, 435, 18, true, true);
    slogan->setObjectName(QStringLiteral("Label4"));
    slogan->setStyleSheet(QStringLiteral("color: black;"));
    addLine(frame, 360, 5700, 2820);
}

void KestrovaLoad::showCoveringScreen() {
    // With no screen known the geometry stays as it is and only the maximized state sizes the
    // window.
    if (const QScreen* shownOn = screen())
        setGeometry(shownOn->availableGeometry());
    show();
    // show() alone leaves painting to the event loop; repaint() draws before returning, so
    // start-up work that follows cannot delay it.
    repaint();
}

} // namespace mainwindow
