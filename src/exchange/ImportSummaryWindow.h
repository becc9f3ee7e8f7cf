#pragma once

#include "formats/Summary.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace exchange {

// The summary of a long import in a window of its own ("ImportSummary"): the grouped text in a box that
// scrolls, a Full List button ("FullList") that puts every shortened field and date in its place, and OK,
// the whole window within the screen so OK can always be reached. The full list is made only when asked.
class ImportSummaryWindow : public QDialog {
public:
    ImportSummaryWindow(formats::ImportSummary summary, QWidget* parent);

    // Whether a summary is too long for a message box: it groups a list, or it runs over many lines.
    static bool needed(const formats::ImportSummary& summary);

    QString shownText() const;

private:
    void showFullList();

    formats::ImportSummary summary_;
    QPlainTextEdit* text_;
    QPushButton* fullList_;
};

} // namespace exchange
