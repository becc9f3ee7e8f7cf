/*
 * Shows an import's summary as grouped text in a read-only box and swaps in the full text on
 * request. A static check tells beforehand whether a summary calls for this window. The window
 * holds the summary itself, not just its text, so the second text can still be built after
 * construction.
 */
#include "exchange/ImportSummaryWindow.h"

#include "ui/Toolkit.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace exchange {
namespace {

// More lines than this make a message box taller than a small screen.
constexpr int kMessageBoxLines = 20;

// Trimming keeps a line break at the end from counting as one more line in needed().
QString textOf(const formats::ImportSummary& summary, formats::SummaryDetail detail) {
    return QString::fromStdString(formats::summaryText(summary, detail)).trimmed();
}

} // namespace

bool ImportSummaryWindow::needed(const formats::ImportSummary& summary) {
    // Lines are breaks plus one: 19 breaks make 20 lines, which still fit, and 20 make 21, which
    // do not.
    return formats::summaryGroupsItems(summary) ||
           textOf(summary, formats::SummaryDetail::Grouped).count(QLatin1Char('\n')) + 1 > kMessageBoxLines;
}

ImportSummaryWindow::ImportSummaryWindow(formats::ImportSummary summary, QWidget* parent)
    : QDialog(parent), summary_(std::move(summary)), text_(new QPlainTextEdit(this)),
      fullList_(
          new QPushButton(QCoreApplication::translate("exchange::ImportSummaryWindow", "&Full List"), this)) {
    setObjectName(QStringLiteral("ImportSummary"));
    setWindowTitle(ui::shownTitle(ui::kConfirmationTitle));
    text_->setObjectName(QStringLiteral("SummaryText"));
    text_->setAccessibleName(QCoreApplication::translate("exchange::ImportSummaryWindow", "Import Summary"));
    text_->setReadOnly(true);
    // Reads the member, as the parameter was moved from in the initializer list.
    text_->setPlainText(textOf(summary_, formats::SummaryDetail::Grouped));
    fullList_->setObjectName(QStringLiteral("FullList"));
    fullList_->setEnabled(formats::summaryGroupsItems(summary_));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->addButton(fullList_, QDialogButtonBox::ActionRole);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("SummaryOk"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(fullList_, &QPushButton::clicked, this, &ImportSummaryWindow::showFullList);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addWidget(buttons);

    // Never larger than the screen it opens on: the text scrolls, OK stays in sight.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        setMaximumSize(available.size());
        // Two thirds of the height counts below 720: 600 available gives 400, but 1040 gives 480.
        // The move below centres by this size, so it must come after.
        resize(std::min(available.width(), 640), std::min(available.height() * 2 / 3, 480));
        move(available.center() - rect().center());
    }
}

QString ImportSummaryWindow::shownText() const {
    return text_->toPlainText();
}

void ImportSummaryWindow::showFullList() {
    text_->setPlainText(textOf(summary_, formats::SummaryDetail::Full));
    // Nothing enables the button again, so the full text stays until the window closes.
    fullList_->setEnabled(false);
}

} // namespace exchange
