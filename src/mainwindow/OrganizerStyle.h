#pragma once

#include <QProxyStyle>

namespace mainwindow {

// The platform's own style, except that the menu bar's overflow buttons read their images when they are
// first painted. A menu bar builds those buttons as it is made, and the first image read in a program
// loads every image-format plugin: milliseconds of start-up for buttons that show only when the window is
// too narrow for its menu titles.
class OrganizerStyle final : public QProxyStyle {
public:
    // Over the style named (the platform's own, or the one chosen with -style).
    explicit OrganizerStyle(const QString& baseStyleName) : QProxyStyle(baseStyleName) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace mainwindow
