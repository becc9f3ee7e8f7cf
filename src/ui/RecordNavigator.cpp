#include "ui/RecordNavigator.h"

#include <QFont>
#include <QHBoxLayout>

namespace ui {

RecordNavigator::RecordNavigator(store::RecordSource& source, const QString& caption, QWidget* parent)
    : QWidget(parent), source_(source) {
    setObjectName(caption);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto addButton = [&](const QString& name, Qt::ArrowType arrow, const QString& tip,
                         void (RecordNavigator::*slot)()) {
        auto* button = new QToolButton(this);
        button->setObjectName(caption + name);
        button->setArrowType(arrow);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setAutoRaise(false);
        button->setFocusPolicy(Qt::NoFocus);
        // Narrow buttons leave the caption readable in the navigator's small width.
        button->setFixedWidth(12);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        connect(button, &QToolButton::clicked, this, slot);
        layout->addWidget(button);
        return button;
    };
    auto* firstButton = addButton("First", Qt::NoArrow, tr("First record"), &RecordNavigator::first);
    firstButton->setText(QStringLiteral("|<"));
    addButton("Previous", Qt::LeftArrow, tr("Previous record"), &RecordNavigator::previous);
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMargin(0);
    QFont small = label->font();
    small.setPointSizeF(7.5);
    label->setFont(small);
    label->setIndent(0);
    layout->addWidget(label, 1);
    addButton("Next", Qt::RightArrow, tr("Next record"), &RecordNavigator::next);
    auto* lastButton = addButton("Last", Qt::NoArrow, tr("Last record"), &RecordNavigator::last);
    lastButton->setText(QStringLiteral(">|"));
    listenerId_ = source_.addNavigatorListener([this] { setEnabled(source_.navigatorEnabled()); });
    setEnabled(source_.navigatorEnabled());
}

RecordNavigator::~RecordNavigator() {
    source_.removeListener(listenerId_);
}

bool RecordNavigator::writeChangeAndStay() {
    // A change whose record another program removed may become a new entry at the end: the move then
    // stops there, on what was typed, instead of carrying on from it.
    const std::optional<std::int64_t> before = source_.currentRowid();
    if (!source_.close())
        return true;
    return source_.currentRowid() != before;
}

void RecordNavigator::first() {
    if (writeChangeAndStay())
        return;
    source_.moveFirst();
}

void RecordNavigator::previous() {
    if (writeChangeAndStay())
        return;
    // One seek each way, so a move never waits for the positions of a big table.
    if (source_.hasRecordBeforeCurrent())
        source_.movePrevious();
    else
        source_.moveFirst();
}

void RecordNavigator::next() {
    if (writeChangeAndStay())
        return;
    if (source_.hasCurrentRecord() && source_.hasRecordAfterCurrent())
        source_.moveNext();
    else
        source_.moveLast();
}

void RecordNavigator::last() {
    if (writeChangeAndStay())
        return;
    source_.moveLast();
}

} // namespace ui
