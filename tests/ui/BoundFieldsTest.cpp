// Bound fields over a real organizer file: a stored text of any length is shown whole and kept whole,
// limits apply to what the user types, and they count characters as a person does.
#include "ui/BoundFields.h"

#include "store/Create.h"
#include "store/Database.h"
#include "store/RecordSource.h"
#include "support/TempOrganizer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using testing_support::TempOrganizer;

namespace {

// Text as the user types it: one key event per character, carrying the character, as an input method
// delivers it.
void typeAtEnd(QWidget* field, const QString& characters) {
    // The cursor is put at the end before each character, so the typing appends and replaces
    // nothing, whatever was selected before. Both calls below move the cursor without extending a
    // selection.
    field->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->end(false);
    else if (auto* multi = qobject_cast<ui::MultiLineField*>(field))
        multi->moveCursor(QTextCursor::End);
    // The event names no real key and carries the whole character as its text, so a character of
    // several UTF-16 units arrives in one piece. sendEvent delivers it before returning, so
    // callers can look at the field straight away.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, characters);
    QApplication::sendEvent(field, &press);
}

QString repeated(const QString& unit, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

// Readable words without line breaks, about the given number of UTF-16 units.
QString oneParagraph(int length) {
    QString text;
    // The loop overshoots and the cut below makes the length exact. For 40, seven words of six
    // units make 42, and left(40) ends the text in "word" without its number.
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    return text.left(length);
}

// Lines of ordinary length, about the given number of UTF-16 units.
QString inLines(int length) {
    QString text;
    // The cut can fall inside a line, so the text need not end with a line break. The first lines
    // take 48 units each, break included.
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("Line %1 of a long note that goes on for a while.\n").arg(i);
    return text.left(length);
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// One row of the test table: which field holds the long text, what limit the widget gets and which
// kind of widget shows it.
struct LongStored {
    const char* name;
    store::Table table;
    const char* field;
    int limit; // 0: none
    bool multiLine;
    QString text;
    // Another field of the same record, edited while the long one stays.
    const char* other;
};

// GoogleTest finds this by argument-dependent lookup. Printing the name alone keeps the stored
// text, up to a megabyte of it, out of the test output.
void PrintTo(const LongStored& stored, std::ostream* out) {
    *out << stored.name;
}

class LongStoredTextTest : public ::testing::TestWithParam<LongStored> {
protected:
    // A failed ASSERT in here also keeps the test body from running, so the tests may use source
    // and the fields without checking them.
    void SetUp() override {
        const LongStored& stored = GetParam();
        store::NewDatabase content;
        // The second record holds a short text, so moving between the two makes the long field
        // change its content instead of being filled just once.
        const std::vector<store::Record> records = {
            {{stored.field, utf8(stored.text)}, {stored.other, "before"}}, {{stored.field, "short"}}};
        if (stored.table == store::Table::Phone)
            content.phone = records;
        else if (stored.table == store::Table::Planner)
            content.planner = records;
        else
            content.journal = records;
        organizer = std::make_unique<TempOrganizer>(content);
        auto opened = store::openOrganizerDatabase(organizer->dir());
        ASSERT_NE(opened.connection, nullptr) << opened.problem;
        source = std::make_unique<store::RecordSource>(opened.connection, stored.table);
        // As the main window builds its fields: the limit set, then the binding.
        if (stored.multiLine) {
            // The window owns the fields as their parent; the fixture's own pointers to them only
            // look.
            auto* multi = new ui::MultiLineField(&window);
            multi->setMaxLength(stored.limit);
            ui::bindField(multi, *source, QString::fromLatin1(stored.field));
            longField = multi;
        } else {
            auto* line = new QLineEdit(&window);
            // Each single-line row of the table has a limit above zero. A QLineEdit with a maximum
            // length of 0 would hold no text, so "0: none" works for the multi-line rows alone.
            line->setMaxLength(stored.limit);
            ui::bindField(line, *source, QString::fromLatin1(stored.field));
            longField = line;
        }
        otherField = new QLineEdit(&window);
        // The limit leaves ample room for "before!", so the edit of this field is not the one
        // being limited.
        otherField->setMaxLength(35);
        ui::bindField(otherField, *source, QString::fromLatin1(stored.other));
        window.show();
        // As start-up positions a book.
        source->moveLast();
        // Ending on the first record makes the long text current, which is the record that
        // stored() reads.
        source->moveFirst();
    }

    // Reads the organizer's table and not the widget or the record source, so a test sees what was
    // really written.
    std::string stored(const char* field) const { return organizer->table(GetParam().table).at(0).at(field); }

    // Members are destroyed in reverse order: the window with its bound fields goes first, then
    // the record source, then the organizer whose database it reads.
    std::unique_ptr<TempOrganizer> organizer;
    std::unique_ptr<store::RecordSource> source;
    QWidget window;
    QWidget* longField = nullptr;
    QLineEdit* otherField = nullptr;
};

TEST_P(LongStoredTextTest, IsShownWholeAndKeptWholeThroughAnEditOfAnotherField) {
    const LongStored& param = GetParam();
    // The texts are compared inside EXPECT_TRUE because EXPECT_EQ would print both in full when
    // they differ.
    EXPECT_TRUE(ui::textOf(longField) == param.text);
    // Showing a longer text must not raise the limit the field reports: a name of 40 letters is
    // shown while the limit still reads 25.
    EXPECT_EQ(ui::characterLimit(longField), param.limit);

    // The order matters: edit() opens the change, the typing fills it and update() writes it, so
    // the table is read only afterwards.
    source->edit();
    typeAtEnd(otherField, QStringLiteral("!"));
    ASSERT_TRUE(source->update());

    EXPECT_EQ(stored(param.other), "before!");
    // Saving a neighbouring field must not write back a version of the long text cut to the
    // widget's limit.
    EXPECT_TRUE(stored(param.field) == utf8(param.text));
    EXPECT_TRUE(ui::textOf(longField) == param.text);
}

TEST_P(LongStoredTextTest, TypingIntoItAddsOnlyWithinTheLimit) {
    const LongStored& param = GetParam();
    source->edit();
    typeAtEnd(longField, QStringLiteral("!"));
    ASSERT_TRUE(source->update());

    // Past its limit already, the field takes nothing more; without a limit it takes the character.
    const QString expected = param.limit > 0 ? param.text : param.text + QStringLiteral("!");
    EXPECT_TRUE(ui::textOf(longField) == expected);
    EXPECT_TRUE(stored(param.field) == utf8(expected));
}

// The rows cross the limits in different ways. Thirty thumbs with a skin tone are 30 characters
// but 120 UTF-16 units against a limit of 25. The text without blanks repeats 8 units that make 5
// characters, 72,000 units in all, with no place to break a line between words. The last row ends
// in a line break, which must survive as well.
const LongStored kLongStoredTexts[] = {
    {"FirstNameOf40Letters", store::Table::Phone, "FName", 25, false, oneParagraph(40), "LName"},
    {"FirstNameOf30Emoji", store::Table::Phone, "FName", 25, false, repeated(QStringLiteral("👍🏽"), 30),
     "LName"},
    {"CaptionOf3000Letters", store::Table::Phone, "HCity", 35, false, oneParagraph(3000), "HState"},
    {"PlannerNotesOf3000InLines", store::Table::Planner, "Notes", 1500, true, inLines(3000), "Event"},
    {"PlannerNotesOf20000InOneParagraph", store::Table::Planner, "Notes", 1500, true, oneParagraph(20000),
     "Event"},
    {"PhoneNotesOf300000InOneParagraph", store::Table::Phone, "HNotes", 0, true, oneParagraph(300000),
     "FName"},
    {"JournalEntryOfAMegabyteInLines", store::Table::Journal, "Entry", 0, true, inLines(1 << 20), "Date"},
    {"JournalEntryWithoutBlanks", store::Table::Journal, "Entry", 0, true,
     repeated(QStringLiteral("ab👍🏽e\u0301"), 9000), "Date"},
    {"JournalEntryOfLongAndShortLines", store::Table::Journal, "Entry", 0, true,
     oneParagraph(9000) + QStringLiteral("\n\nshort\n") + oneParagraph(5000) + QStringLiteral("\n"), "Date"},
};

// The names become part of the test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Texts, LongStoredTextTest, ::testing::ValuesIn(kLongStoredTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// A user who shortens an over-long stored text may type into it again, up to its stored length.
TEST(LongStoredText, ShortenedItTakesTypingUpToItsStoredLength) {
    const QString name = oneParagraph(40);
    TempOrganizer organizer({.phone = {{{"FName", utf8(name)}}}});
    auto opened = store::openOrganizerDatabase(organizer.dir());
    ASSERT_NE(opened.connection, nullptr) << opened.problem;
    store::RecordSource source(opened.connection, store::Table::Phone);
    QLineEdit field;
    field.setMaxLength(25);
    ui::bindField(&field, source, QStringLiteral("FName"));
    field.show();
    source.moveFirst();
    source.edit();

    field.setFocus();
    // Selects the last five of the 40 characters, so the typed text replaces them and 35 remain in
    // front of it.
    field.setSelection(35, 5);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("abcdefg"));
    QApplication::sendEvent(&field, &typed);
    ASSERT_TRUE(source.update());

    // Seven letters after 35 would make 42. The field stops at the stored 40, not at its limit of
    // 25, so "abcde" goes in and "fg" is dropped.
    EXPECT_EQ(field.text(), name.left(35) + QStringLiteral("abcde"));
    EXPECT_EQ(organizer.table(store::Table::Phone).at(0).at("FName"), utf8(name.left(35) + "abcde"));
}

struct CharacterUnit {
    const char* name;
    QString unit;
};

void PrintTo(const CharacterUnit& unit, std::ostream* out) {
    *out << unit.name;
}

// The fixture holds nothing of its own; it only hands the unit to the test.
class GraphemeLimitTest : public ::testing::TestWithParam<CharacterUnit> {};

// Thirty characters typed one by one into fields that take twenty-five: twenty-five whole characters
// stay, however many UTF-16 units each one is made of.
TEST_P(GraphemeLimitTest, LimitsCountCharactersAsAPersonDoes) {
    const QString unit = GetParam().unit;
    // The results below are compared with the typed text alone, so the first record of this
    // organizer has to start with both fields empty.
    TempOrganizer organizer;
    auto opened = store::openOrganizerDatabase(organizer.dir());
    ASSERT_NE(opened.connection, nullptr) << opened.problem;
    store::RecordSource source(opened.connection, store::Table::Phone);
    QWidget window;
    auto* line = new QLineEdit(&window);
    line->setMaxLength(25);
    ui::bindField(line, source, QStringLiteral("FName"));
    auto* multi = new ui::MultiLineField(&window);
    // Both kinds of field get the same limit and the same typing, so they must end up with the
    // same text.
    multi->setMaxLength(25);
    ui::bindField(multi, source, QStringLiteral("HNotes"));
    window.show();
    source.moveFirst();
    source.edit();

    // The casts give the list one element type, since the two pointers differ. The last five of
    // the 30 characters must be refused in each field.
    for (QWidget* field : {static_cast<QWidget*>(line), static_cast<QWidget*>(multi)})
        for (int i = 0; i < 30; ++i)
            typeAtEnd(field, unit);
    ASSERT_TRUE(source.update());

    // The expected texts hold only if the unit counts as one character, so this is checked on its
    // own.
    EXPECT_EQ(ui::characterCount(unit), 1);
    // The family is three emoji of two units and two joiners, 8 units in all. Counting units would
    // stop after three families; counting characters lets 25 in, which are 200 units.
    EXPECT_EQ(line->text(), repeated(unit, 25));
    EXPECT_EQ(multi->text(), repeated(unit, 25));
    const store::Record stored = organizer.table(store::Table::Phone).at(0);
    EXPECT_EQ(stored.at("FName"), utf8(repeated(unit, 25)));
    EXPECT_EQ(stored.at("HNotes"), utf8(repeated(unit, 25)));
}

// The accented letter comes in both spellings, as one code point and as a letter with a combining
// mark, and both must count as one.
INSTANTIATE_TEST_SUITE_P(Units, GraphemeLimitTest,
                         ::testing::Values(CharacterUnit{"Letter", QStringLiteral("a")},
                                           CharacterUnit{"PrecomposedAccent", QStringLiteral("\u00E9")},
                                           CharacterUnit{"CombiningAccent", QStringLiteral("e\u0301")},
                                           CharacterUnit{"EmojiWithSkinTone", QStringLiteral("👍🏽")},
                                           CharacterUnit{"Flag", QStringLiteral("🇩🇪")},
                                           CharacterUnit{"FamilyOfThree",
                                                         QStringLiteral("👨‍👩‍👧")},
                                           CharacterUnit{"Plane2Ideograph", QStringLiteral("𠀀")}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pasted text that does not fit is cut back where it went in; the text around it stays.
TEST(GraphemeLimit, APasteIntoTheMiddleKeepsWhatFitsOfIt) {
    struct Case {
        const char* before;
        int at;
        const char* pasted;
        const char* after;
    } cases[] = {{"abc", 2, "123456", "ab12c"}, {"abcde", 0, "12", "abcde"}, {"", 0, "1234567", "12345"}};
    // With a limit of 5, "abc" has room for two more, so "12" goes in at position 2 and "c" stays.
    // "abcde" is full and takes nothing. The empty text takes the first five of seven.
    for (const Case& each : cases) {
        TempOrganizer organizer({.phone = {{{"FName", each.before}}}});
        auto opened = store::openOrganizerDatabase(organizer.dir());
        ASSERT_NE(opened.connection, nullptr) << opened.problem;
        store::RecordSource source(opened.connection, store::Table::Phone);
        QWidget window;
        auto* line = new QLineEdit(&window);
        line->setMaxLength(5);
        ui::bindField(line, source, QStringLiteral("FName"));
        auto* multi = new ui::MultiLineField(&window);
        multi->setMaxLength(5);
        ui::bindField(multi, source, QStringLiteral("HNotes"));
        source.moveFirst();

        line->setCursorPosition(each.at);
        line->insert(QString::fromUtf8(each.pasted));
        EXPECT_EQ(line->text(), QString::fromUtf8(each.after)) << each.before << " + " << each.pasted;
        // The stored record fills only the single-line field, so the other one is given the same
        // starting text by hand.
        ui::setTextOf(multi, QString::fromUtf8(each.before));
        // textCursor() returns a copy, so the new position counts only once the cursor is set
        // back.
        QTextCursor cursor = multi->textCursor();
        cursor.setPosition(each.at);
        multi->setTextCursor(cursor);
        multi->insertPlainText(QString::fromUtf8(each.pasted));
        EXPECT_EQ(multi->text(), QString::fromUtf8(each.after)) << each.before << " + " << each.pasted;
    }
}

} // namespace
