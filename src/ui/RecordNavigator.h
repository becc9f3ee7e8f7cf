#pragma once

#include "store/RecordSource.h"

#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace ui {

// The on-screen navigator of a record source: first, previous, next and last buttons around its caption.
// It stops at the ends rather than leaving no record current, and follows the source's enabled state.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    RecordNavigator(store::RecordSource& source, const QString& caption, QWidget* parent = nullptr);
    ~RecordNavigator() override;

    void first();
    void previous();
    void next();
    void last();

private:
    // Writes a pending change first; true when the move must not go on (the write failed, or the change
    // became a new entry, which the source now shows).
    bool writeChangeAndStay();

    store::RecordSource& source_;
    int listenerId_ = 0;
};

} // namespace ui
