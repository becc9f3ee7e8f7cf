#pragma once

#include "ui/MainState.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

namespace mainwindow {

// The main window's key preview. While it is on, every key press that produces a character and is aimed
// at the main window goes to the key handler and is discarded; keys without a character (arrows, Tab,
// Delete, function keys) act as usual, and no text composed with dead keys or an input method, dropped,
// or pasted with the middle button reaches a field. The menu shortcuts always reach their commands, also from
// a text field that would otherwise take them for its own cut, copy or paste.
class KeyPreviewFilter : public QObject {
    Q_OBJECT
public:
    KeyPreviewFilter(ui::MainState& state, QWidget* window);
    ~KeyPreviewFilter() override;

    // Shortcuts that must reach the window's commands rather than the focused field.
    void setCommandShortcuts(QList<QKeySequence> shortcuts) { commandShortcuts_ = std::move(shortcuts); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keyHandler(const QString& character);

    ui::MainState& state_;
    QWidget* window_;
    QList<QKeySequence> commandShortcuts_;
};

} // namespace mainwindow
