#include "ui/FitToFont.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace ui {
namespace {

// Letters that reach highest and lowest in most fonts.
const QString kTallestAndDeepest = QStringLiteral(u"ÅÉÖgjpqy");

// The height a field's text line takes: what the field itself centres and clips when it paints.
int lineHeight(const QLineEdit* field) {
    const QFontMetrics metrics = field->fontMetrics();
    return std::max(metrics.height(), metrics.boundingRect(kTallestAndDeepest).height());
}

// The style's contents rectangle of the field, were it height pixels high; the frame is what lies
// around it.
QRect contentsAt(const QLineEdit* field, int height) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = QRect(0, 0, field->width(), height);
    option.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
}

} // namespace

int fitTextField(QLineEdit* field, int height) {
    field->ensurePolished();
    const int line = lineHeight(field);
    // Some styles leave the frame out of a field too low for it, so the frame is measured on a tall one.
    const int tall = std::max(height, line) * 4;
    const int frame = tall - contentsAt(field, tall).height();
    const int fitted = std::max(height, line + frame);

    const int room = contentsAt(field, fitted).height() - line;
    QMargins margins = field->textMargins();
    if (margins.top() + margins.bottom() > room) {
        const int top = std::min(margins.top(), std::max(room, 0) / 2);
        margins.setTop(top);
        margins.setBottom(std::min(margins.bottom(), std::max(room - top, 0)));
        field->setTextMargins(margins);
    }
    return fitted;
}

int labelHeight(const QLabel* label, int width, int height) {
    if (label->text().isEmpty())
        return height;
    const int needed = label->wordWrap() ? label->heightForWidth(width) : label->fontMetrics().height();
    return std::max(height, needed);
}

} // namespace ui
