#include "ui/BoundFields.h"

#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <vector>

namespace ui {
namespace {

// What QLineEdit's maxLength holds when nobody set it.
constexpr int kLineEditDefaultMaxLength = 32767;

// Where the insertion [start, end) of an edit must end so that the text holds no more than `allowed`
// characters: whole characters are dropped from the end of what the edit inserted, never from what
// was there before.
qsizetype keptInsertionEnd(const QString& text, qsizetype start, qsizetype end, int allowed) {
    int count = characterCount(text);
    if (count <= allowed)
        return end;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(end);
    qsizetype keptEnd = end;
    while (count > allowed && keptEnd > start) {
        const qsizetype previous = finder.toPreviousBoundary();
        keptEnd = previous < start ? start : previous;
        --count;
    }
    // A character the insertion joined with its neighbour counts once; recount to be sure.
    if (characterCount(QString(text).remove(keptEnd, end - keptEnd)) > allowed)
        return start;
    return keptEnd;
}

// Drops halves of characters of two UTF-16 units; returns the caret moved with the text.
void dropHalfCharacters(QString& text, int& position) {
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text[i];
        const bool half = (c.isHighSurrogate() && (i + 1 == text.size() || !text[i + 1].isLowSurrogate())) ||
                          (c.isLowSurrogate() && (i == 0 || !text[i - 1].isHighSurrogate()));
        if (!half)
            continue;
        text.remove(i, 1);
        if (position > i)
            --position;
    }
}

// Keeps a line edit from holding half of a character: its length limit counts UTF-16 units, so a
// character outside the Basic Multilingual Plane can be cut in two at the limit, and the half left
// alone could not be stored. Such a half is dropped.
class WholeCharacters : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int& position) const override {
        dropHalfCharacters(text, position);
        return Acceptable;
    }
};

// The most characters a text set by code may grow to through edits: the limit, or the text itself
// when it is longer.
int allowanceFor(const QString& text, int limit) {
    if (limit <= 0 || text.size() <= limit)
        return limit;
    return std::max(limit, characterCount(text));
}

// A bound line edit's limit on what is typed, in characters as a person counts them. QLineEdit asks
// its validator about every change of its text; the change is compared with the text before it (kept
// from textChanged), and only what it inserted is cut back. A text the binding shows is let in whole.
class CharacterLimit : public QValidator {
public:
    CharacterLimit(QLineEdit* widget, int limit)
        : QValidator(widget), limit_(limit), allowance_(allowanceFor(widget->text(), limit)),
          before_(widget->text()) {
        connect(widget, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
    }

    int limit() const { return limit_; }

    // Sets a text that is let in whole, however long.
    void setWhole(QLineEdit* widget, const QString& text) {
        allowance_ = allowanceFor(text, limit_);
        whole_ = true;
        widget->setText(text);
        whole_ = false;
    }

    State validate(QString& text, int& position) const override {
        dropHalfCharacters(text, position);
        if (whole_ || limit_ <= 0 || text.size() <= allowance_ || characterCount(text) <= allowance_)
            return Acceptable;
        // The edit replaced the middle of the text before it: what both share at the start and at
        // the end stays, and what lies between is what the edit inserted.
        qsizetype start = 0;
        const qsizetype shorter = std::min(text.size(), before_.size());
        while (start < shorter && text[start] == before_[start])
            ++start;
        qsizetype fromEnd = 0;
        while (fromEnd < shorter - start &&
               text[text.size() - 1 - fromEnd] == before_[before_.size() - 1 - fromEnd])
            ++fromEnd;
        const qsizetype end = text.size() - fromEnd;
        const qsizetype keptEnd = keptInsertionEnd(text, start, end, allowance_);
        text.remove(keptEnd, end - keptEnd);
        position = static_cast<int>(keptEnd);
        return Acceptable;
    }

private:
    int limit_;
    int allowance_;
    QString before_;
    bool whole_ = false;
};

CharacterLimit* limitOf(const QWidget* widget) {
    const auto* line = qobject_cast<const QLineEdit*>(widget);
    return line ? dynamic_cast<CharacterLimit*>(const_cast<QValidator*>(line->validator())) : nullptr;
}

void setWholeText(QLineEdit* widget, const QString& text) {
    if (CharacterLimit* limit = limitOf(widget))
        limit->setWhole(widget, text);
    else
        widget->setText(text);
}

// Keeps one widget and one buffer field in step, without echoing a refresh back into the buffer.
template <typename Widget, typename Signal>
void bindGeneric(Widget* widget, store::RecordSource& source, const QString& field, Signal changed) {
    const std::string name = field.toStdString();
    auto refreshing = std::make_shared<bool>(false);
    QPointer<Widget> guarded(widget);
    auto refresh = [guarded, &source, name, refreshing] {
        if (!guarded)
            return;
        *refreshing = true;
        setTextOf(guarded, QString::fromStdString(source.field(name)));
        *refreshing = false;
    };
    const int id = source.addListener(refresh);
    QObject::connect(widget, &QObject::destroyed, [&source, id] { source.removeListener(id); });
    QObject::connect(widget, changed, widget, [widget, &source, name, refreshing] {
        if (*refreshing)
            return;
        source.setField(name, textOf(widget).toStdString());
    });
    refresh();
}

} // namespace

int characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

namespace {

// Qt lays out a paragraph whole, in time that grows faster than its length (a paragraph of 10 MB took
// half a minute), and it builds every paragraph of a document at a cost of its own (10 MB in lines of
// ordinary length took more than a second). So a long text is shown in display blocks of about this
// many UTF-16 units: the line breaks inside a block are line separators, a block ends at a line break
// once it is long enough, and a paragraph longer than a block is broken into blocks, each after the
// first marked as continuing it. The text a field gives is the text it was given.
constexpr qsizetype kDisplayBlockLength = 4096;
constexpr int kContinuesParagraph = 1;

// The line breaks of a stored text.
bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator;
}

// Characters that a QTextDocument turns into a block of their own.
bool isFrameMark(QChar c) {
    return c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// Where a long paragraph starting at `start` is best broken for display at or before `latest`: after a
// blank in its last quarter, else between two characters (never inside one).
qsizetype displayBreak(const QString& text, qsizetype start, qsizetype latest) {
    for (qsizetype i = latest - 1; i >= start + kDisplayBlockLength * 3 / 4; --i)
        if (text[i] == u' ')
            return i + 1;
    // Characters are decided by their close neighbours only, so a window around the place will do.
    constexpr qsizetype kReach = 64;
    const qsizetype from = std::max(start, latest - kReach);
    QTextBoundaryFinder characters(
        QTextBoundaryFinder::Grapheme,
        QStringView(text).mid(from, std::min(text.size(), latest + kReach) - from).toString());
    characters.setPosition(latest - from);
    if (characters.isAtBoundary())
        return latest;
    const qsizetype previous = from + characters.toPreviousBoundary();
    return previous > start ? previous : latest;
}

} // namespace

MultiLineField::MultiLineField(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this, &MultiLineField::noteChange);
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineField::keepToLimit);
}

void MultiLineField::setMaxLength(int length) {
    maxLength_ = length;
    allowance_ = allowanceFor(text(), maxLength_);
}

QString MultiLineField::text() const {
    // The raw text keeps every character as typed (plain-text conversion turns a no-break space into a
    // space); the separators between paragraphs and lines become line breaks, and those put in only
    // for display go.
    QString text = document()->toRawText();
    if (continuedParagraphs_) {
        // Moved down in place over each separator that goes.
        QChar* characters = text.data();
        qsizetype kept = 0;
        qsizetype read = 0;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            if (block.userState() != kContinuesParagraph || block.position() == 0)
                continue;
            const qsizetype separator = block.position() - 1;
            std::copy(characters + read, characters + separator, characters + kept);
            kept += separator - read;
            read = separator + 1;
        }
        std::copy(characters + read, characters + text.size(), characters + kept);
        text.truncate(kept + (text.size() - read));
    }
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    return text;
}

QString MultiLineField::selectedText() const {
    const QTextCursor cursor = textCursor();
    const qsizetype start = textPosition(cursor.selectionStart());
    return text().mid(start, textPosition(cursor.selectionEnd()) - start);
}

QMimeData* MultiLineField::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(selectedText());
    return data;
}

int MultiLineField::textPosition(int documentPosition) const {
    if (!continuedParagraphs_)
        return documentPosition;
    int separators = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && block.position() <= documentPosition;
         block = block.next())
        if (block.userState() == kContinuesParagraph && block.position() > 0)
            ++separators;
    return documentPosition - separators;
}

void MultiLineField::setText(const QString& text) {
    // Given the text it shows already: nothing to do (comparing with the text given last spares
    // building the shown text anew).
    if (editedSinceSet_ ? text == this->text() : text == textSet_)
        return;
    settingText_ = true;
    continuedParagraphs_ = false;
    if (text.size() <= kDisplayBlockLength) {
        setPlainText(text);
    } else {
        QList<int> continuing;
        setPlainText(displayBlocks(text, continuing));
        for (int number : continuing)
            document()->findBlockByNumber(number).setUserState(kContinuesParagraph);
        continuedParagraphs_ = !continuing.isEmpty();
    }
    settingText_ = false;
    textSet_ = text;
    editedSinceSet_ = false;
    allowance_ = allowanceFor(text, maxLength_);
}

QString MultiLineField::displayBlocks(const QString& text, QList<int>& continuing) {
    // Where blocks end: at a line break of the text, or, inside a paragraph longer than a block,
    // before a character (a continuation).
    struct Cut {
        qsizetype at;
        bool continuation;
    };
    std::vector<Cut> cuts;
    qsizetype blockStart = 0;
    qsizetype lastBreak = -1;
    const auto breakLength = [&text](qsizetype i) {
        return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineBreak(text[i])) {
            const qsizetype next = i + breakLength(i);
            if (i - blockStart >= kDisplayBlockLength * 3 / 4) {
                cuts.push_back({i, false});
                blockStart = next;
                lastBreak = -1;
            } else {
                lastBreak = i;
            }
            i = next - 1;
        } else if (isFrameMark(text[i])) {
            blockStart = i + 1;
            lastBreak = -1;
        } else if (i + 1 - blockStart >= kDisplayBlockLength && i + 1 < text.size() &&
                   !isLineBreak(text[i + 1])) {
            if (lastBreak >= blockStart + kDisplayBlockLength / 4) {
                cuts.push_back({lastBreak, false});
                blockStart = lastBreak + breakLength(lastBreak);
            } else {
                const qsizetype from = lastBreak >= 0 ? lastBreak + breakLength(lastBreak) : blockStart;
                const qsizetype at = displayBreak(text, from, i + 1);
                cuts.push_back({at, true});
                blockStart = at;
                i = at - 1;
            }
            lastBreak = -1;
        }
    }

    QString shown(text.size() + static_cast<qsizetype>(cuts.size()), Qt::Uninitialized);
    QChar* out = shown.data();
    const QChar* in = text.constData();
    int blocks = 0;
    auto cut = cuts.cbegin();
    qsizetype copied = 0;
    // What lies between two line breaks or cuts is copied as a whole.
    const auto copyUpTo = [&](qsizetype end) {
        out = std::copy(in + copied, in + end, out);
        copied = end;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool atCut = cut != cuts.cend() && cut->at == i;
        if (!atCut && !isLineBreak(in[i])) {
            if (isFrameMark(in[i]))
                ++blocks;
            continue;
        }
        copyUpTo(i);
        if (atCut) {
            *out++ = QChar::ParagraphSeparator;
            ++blocks;
            if (cut++->continuation) {
                continuing.append(blocks);
                continue;
            }
        } else {
            *out++ = QChar::LineSeparator;
        }
        i += breakLength(i) - 1;
        copied = i + 1;
    }
    copyUpTo(text.size());
    shown.truncate(out - shown.constData());
    return shown;
}

void MultiLineField::noteChange(int position, int, int added) {
    if (settingText_)
        return;
    editedSinceSet_ = true;
    if (enforcing_)
        return;
    changeStart_ = position;
    changeEnd_ = position + added;
}

void MultiLineField::keepToLimit() {
    const int start = changeStart_;
    const int end = changeEnd_;
    changeStart_ = changeEnd_ = -1;
    if (enforcing_ || settingText_ || maxLength_ <= 0 || start < 0)
        return;
    // Counting is only needed once the text is longer in UTF-16 units than the allowance in characters.
    if (document()->characterCount() - 1 <= allowance_)
        return;
    const QString text = this->text();
    if (characterCount(text) <= allowance_)
        return;
    // Drop what went past the limit from the end of what the edit put in, where it was typed or
    // pasted, in whole characters. What an edit inserts holds no separator put in for display.
    const qsizetype insertedStart = textPosition(start);
    const qsizetype insertedEnd = std::min<qsizetype>(insertedStart + (end - start), text.size());
    const qsizetype keptEnd = keptInsertionEnd(text, insertedStart, insertedEnd, allowance_);
    enforcing_ = true;
    QTextCursor cursor = textCursor();
    cursor.setPosition(static_cast<int>(start + (keptEnd - insertedStart)));
    cursor.setPosition(static_cast<int>(start + (insertedEnd - insertedStart)), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    enforcing_ = false;
    emit textChanged();
}

void limitCharacters(QLineEdit* widget, int limit) {
    // QLineEdit's own limit counts UTF-16 units and would cut a longer stored text; ours takes its place.
    widget->setMaxLength(std::numeric_limits<int>::max());
    widget->setValidator(new CharacterLimit(widget, limit));
}

void bindField(QLineEdit* widget, store::RecordSource& source, const QString& field) {
    const int declared = widget->maxLength();
    limitCharacters(widget, declared == kLineEditDefaultMaxLength ? 0 : declared);
    bindGeneric(widget, source, field, &QLineEdit::textChanged);
}

void bindField(MultiLineField* widget, store::RecordSource& source, const QString& field) {
    bindGeneric(widget, source, field, &QPlainTextEdit::textChanged);
}

int characterLimit(const QWidget* widget) {
    if (const CharacterLimit* limit = limitOf(widget))
        return limit->limit();
    if (const auto* multi = qobject_cast<const MultiLineField*>(widget))
        return multi->maxLength();
    return 0;
}

void keepWholeCharacters(QLineEdit* widget) {
    if (!widget->validator())
        widget->setValidator(new WholeCharacters(widget));
}

QString textOf(const QWidget* widget) {
    if (auto line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (auto multi = qobject_cast<const MultiLineField*>(widget))
        return multi->text();
    return {};
}

bool setTextOf(QWidget* widget, const QString& text) {
    if (auto line = qobject_cast<QLineEdit*>(widget)) {
        setWholeText(line, text);
        return true;
    }
    if (auto multi = qobject_cast<MultiLineField*>(widget)) {
        multi->setText(text);
        return true;
    }
    return false;
}

bool isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const MultiLineField*>(widget);
}

} // namespace ui
