/*
 * Puts off fetching two toolbar icons until something asks for their pixels or sizes.
 * OrganizerStyle::standardIcon wraps an engine that holds only the base style and which icon is
 * meant. The engine's drawing and size calls go through icon(), which fetches the real icon once
 * and keeps it.
 */
#include "mainwindow/OrganizerStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <optional>

namespace mainwindow {
namespace {

// An icon of the base style, read from its image files the first time anything asks about it.
class IconReadWhenNeeded final : public QIconEngine {
public:
    IconReadWhenNeeded(QPointer<QStyle> style, QStyle::StandardPixmap which)
        : style_(std::move(style)), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    // A copy made after the first fetch carries the icon along; one made before it fetches for
    // itself.
    QIconEngine* clone() const override { return new IconReadWhenNeeded(*this); }

private:
    // An unset optional means nobody has asked yet. If the style has gone by then, a null icon is
    // stored and kept.
    const QIcon& icon() {
        if (!icon_)
            icon_ = style_ ? style_->standardIcon(which_) : QIcon();
        return *icon_;
    }

    // Turns null when the style is destroyed, since an icon may outlive it.
    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

} // namespace

QIcon OrganizerStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                   const QWidget* widget) const {
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new IconReadWhenNeeded(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

} // namespace mainwindow
