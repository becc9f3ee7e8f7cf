// Hostile text typed and pasted into the fields in edit mode: the file holds exactly what each field
// accepted, never more than its limit, and nothing else in the file changes.
#include "faults/FaultSupport.h"
#include "options/KestrovaCustom.h"
#include "options/OptionsController.h"
#include "ui/BoundFields.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBoundaryFinder>
#include <string>

using namespace faults;
using namespace std::string_literals;
using store::Table;
using ui::Module;

namespace {

enum class Input { Typed, Pasted };

const char* describe(Input input) {
    return input == Input::Typed ? "typed" : "pasted";
}

// Two records in each book with every field filled, so that a change anywhere shows.
store::NewDatabase filledBooks() {
    store::NewDatabase content;
    auto filled = [](Table table, int record) {
        store::Record values;
        // Each value names its field and record, such as "FName 1" and "FName 2", so a value that
        // lands in the wrong column or row is noticed. No field of the window shows printflag, and
        // it gets no value here.
        for (const std::string& field : store::tableFields(table))
            if (field != "printflag")
                values[field] = field + " " + std::to_string(record);
        return values;
    };
    for (int record = 1; record <= 2; ++record) {
        content.phone.push_back(filled(Table::Phone, record));
        content.planner.push_back(filled(Table::Planner, record));
        content.journal.push_back(filled(Table::Journal, record));
    }
    return content;
}

// A text of the given length that shows where it was cut.
QString counted(int length) {
    QString text;
    text.reserve(length);
    // The pattern repeats every 36 characters: counted(35) ends in 8, counted(36) in 9 and
    // counted(37) in a again, so a text cut one character off differs in its end.
    for (int i = 0; i < length; ++i)
        text += QChar(u"abcdefghijklmnopqrstuvwxyz0123456789"[i % 36]);
    return text;
}

// The start of the text that fits the limit: its first `limit` characters as a person counts them.
QString fittingStart(const QString& text, int limit) {
    if (limit <= 0)
        return text;
    // Counts grapheme boundaries, not UTF-16 units. With a limit of 1, two emoji of two units each
    // give a first boundary at position 2, and the result is the whole first emoji. A text with
    // fewer characters than the limit runs out of boundaries and comes back unchanged.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (int i = 0; i < limit; ++i)
        if (characters.toNextBoundary() < 0)
            return text;
    return text.left(characters.position());
}

// The enum value serves as an index into AllTables, so the values of store::Table must follow the
// order of store::kAllTables, by which readAllTables() fills the array.
int tableIndex(Module module) {
    return static_cast<int>(ui::moduleInfo(module).table);
}

ModuleField fieldNamed(const char* name) {
    for (const ModuleField& field : allModuleFields())
        if (std::string(field.name) == name)
            return field;
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and
    // an empty field goes back to the caller.
    ADD_FAILURE() << "no field " << name;
    return {};
}

// Keeps a model of the whole file in `expected`. Every save is first entered in the model and then
// compared with all four tables, so a stray change in another record or table fails too. The model
// carries over from one save to the next within a test.
class FieldInputTest : public MainWindowFixture {
protected:
    void SetUp() override {
        makeOrganizer(filledBooks());
        openWindow();
        // Read after the window has opened, so whatever start-up itself writes belongs to the
        // starting state.
        expected = readAllTables(organizer->databasePath());
    }

    // Edit on the field's module, the text into the field, Save. Checks that the file holds what the
    // field holds and nothing else changed, and that the field shows the same text once the record is
    // read back; returns what the field held.
    QString enterAndSave(const ModuleField& field, const QString& text, Input input) {
        const ui::ModuleInfo& info = ui::moduleInfo(field.module);
        state().setCurrentTab(ui::tabOf(field.module));
        run("edit1");
        QWidget* widget = find(field.name);
        // find() has already recorded the failure; this return only avoids using the null pointer.
        if (!widget)
            return {};
        if (input == Input::Typed)
            typeInto(widget, text);
        else
            pasteInto(state(), widget, text);
        // Taken before Save and used as the expected value, because a field may refuse or cut part
        // of the text it is given.
        const QString held = ui::textOf(widget);
        run("editsave");

        // Index 0 means the book must stand on its first record when this method is called. The
        // click on First below restores that for the next call.
        expected[tableIndex(field.module)][0][field.column] = utf8(held);
        EXPECT_EQ(readAllTables(organizer->databasePath()), expected) << field.name << " " << describe(input);
        // The books hold two records, so Next leaves the edited one and First loads it again.
        // Without the move the field would merely still show what was typed.
        QTest::mouseClick(find(info.sourceName + "Next"), Qt::LeftButton);
        QTest::mouseClick(find(info.sourceName + "First"), Qt::LeftButton);
        EXPECT_EQ(ui::textOf(widget), held) << field.name << " " << describe(input);
        // A cut through the middle of a surrogate pair would leave half a character, which fails
        // here.
        EXPECT_TRUE(held.isValidUtf16()) << field.name << " " << describe(input);
        if (field.limit > 0) {
            EXPECT_LE(ui::characterCount(held), field.limit) << field.name << " " << describe(input);
        }
        return held;
    }

    AllTables expected;
};

// Texts that reach a field's limit and go past it, the last ending in characters of two UTF-16 units
// of which only the first still fits.
std::vector<QString> pastTheLimit(const ModuleField& field) {
    if (field.limit == 0)
        return {counted(5000)};
    // For a limit of 25 these are 25, 26 and 100 characters, then 24 letters and two emoji: 26
    // characters in 28 units, of which 25 characters in 26 units fit. The emoji text must stay
    // last, because the typing test picks it with back().
    return {counted(field.limit), counted(field.limit + 1), counted(4 * field.limit),
            counted(field.limit - 1) + QStringLiteral("😀😀")};
}

TEST_F(FieldInputTest, TypedTextStopsAtEveryFieldLimit) {
    for (const ModuleField& field : allModuleFields()) {
        // The seven extra characters arrive one by one at a field that is already full, while a
        // paste brings its excess in one piece. In a field with a limit the second text holds
        // emoji, so typeInto() sends all of it as single key events.
        for (const QString& text :
             {counted(field.limit > 0 ? field.limit + 7 : 2000), pastTheLimit(field).back()}) {
            EXPECT_EQ(enterAndSave(field, text, Input::Typed), fittingStart(text, field.limit))
                << field.name << " " << text.size();
        }
    }
}

TEST_F(FieldInputTest, PastedTextStopsAtEveryFieldLimit) {
    for (const ModuleField& field : allModuleFields()) {
        for (const QString& text : pastTheLimit(field)) {
            EXPECT_EQ(enterAndSave(field, text, Input::Pasted), fittingStart(text, field.limit))
                << field.name << " " << text.size();
        }
    }
}

TEST_F(FieldInputTest, AMegabyteOfLinesInTheNotesFields) {
    QString megabyte;
    // Each line has 103 characters: 12 for the numbered start, 90 counted ones and the line break.
    // The loop ends after 10181 lines, just over a megabyte, and the padded numbers make every
    // line different.
    for (int line = 0; megabyte.size() < 1024 * 1024; ++line)
        megabyte += QStringLiteral("line %1 ").arg(line, 6, 10, QChar('0')) + counted(90) + '\n';
    for (const char* name :
         {"Text11", "Text21", "TextCalendarEntry", "TextJournalNotes", "Text1", "Text13"}) {
        const ModuleField field = fieldNamed(name);
        const QString held = enterAndSave(field, megabyte, Input::Pasted);
        if (field.limit == 0) {
            EXPECT_EQ(held, megabyte) << name;
        } else if (ui::moduleInfo(field.module).notesFields.contains(QString::fromLatin1(name))) {
            // Plain left() is enough, since each character here is one unit. A limit of 1500 keeps
            // 14 whole lines, 1442 characters, and 58 characters of the next. Other limited fields
            // are checked by enterAndSave() alone.
            EXPECT_EQ(held, megabyte.left(field.limit)) << name;
        }
    }
}

// A new record, every field given more than it takes.
TEST_F(FieldInputTest, ANewRecordTakesNoMoreThanEachLimit) {
    for (Module module : ui::kModules) {
        state().setCurrentTab(ui::tabOf(module));
        run("new");
        for (const ModuleField& field : allModuleFields()) {
            if (field.module != module)
                continue;
            // The column name in front makes the text differ between the fields of a module, so
            // swapped columns show. FName with its limit of 25 gets 80 characters and should keep
            // its name and the 20 letters a to t.
            const QString text =
                QString::fromLatin1(field.column) + counted(field.limit > 0 ? 3 * field.limit : 5000);
            pasteInto(state(), find(field.name), text);
            EXPECT_EQ(ui::textOf(find(field.name)), fittingStart(text, field.limit)) << field.name;
        }
        run("editsave");
        // Save of a new record leaves the book on it, the last record.
        store::Record added = {{"printflag", ""}};
        // The row is built from what the fields show after Save, so the window and the file are
        // held against each other.
        for (const ModuleField& field : allModuleFields())
            if (field.module == module)
                added[field.column] = utf8(ui::textOf(find(field.name)));
        expected[tableIndex(module)].push_back(added);
        EXPECT_EQ(readAllTables(organizer->databasePath()), expected)
            << ui::moduleInfo(module).sourceName.toStdString();
    }
}

struct Sample {
    const char* name;
    std::u16string text;
    bool printable; // every character is one a field takes as typed
};

// The last two samples tell characters from UTF-16 units. Twenty-six emoji are 52 units, one
// character too many for a limit of 25 but within 35. The eighteen characters of plane 16 take 36
// units and still fit both limits. In NulAndControls the s suffix keeps the text after the NUL,
// and the literal is split because the letters c, d and e would otherwise be read as further hex
// digits of the escapes before them.
const Sample kSamples[] = {
    {"LatinAndGreek", u"Ærøskøbing Ωμέγα", true},
    {"Cjk", u"東京都渋谷区", true},
    {"ArabicRightToLeft", u"مرحبا بالعالم", true},
    {"HebrewAmongLeftToRight", u"abc שלום 123", true},
    {"DirectionalOverrides", u"\u202Eevil\u202C\u200Fx", true},
    {"Combining", u"e\u0301 a\u0308 Z\u0351\u0352\u0353\u0354", true},
    {"EmojiPlane1", u"😀👍🏽 👨‍👩‍👧", true},
    {"MusicalSymbolsPlane1", u"𝄞𝄢", true},
    {"CjkExtensionBPlane2", u"𠀀𠜎", true},
    {"CjkExtensionGPlane3", u"\U00030000\U00031349", true},
    {"TagsPlane14", u"\U000E0001\U000E0041", true},
    {"PrivateUsePlanes15And16", u"\U000F0000\U0010FFFD", true},
    {"PrivateUseBasicPlane", u"\uE000\uF8FF", true},
    {"NoBreakSpaces", u"a\u00A0b\u202Fc", true},
    {"ByteOrderMark", u"a\uFEFFb", false},
    {"NulAndControls",
     u"a\0b\x01"s
     u"c\x1B"s
     u"d\x7F"s
     u"e\u0085f"s,
     false},
    {"TabsAndLineBreaks", u"a\tb\rc\nd\r\ne\u2028f\u2029g", false},
    {"Noncharacters", u"\uFFFE\uFFFF\uFDD0\uFDD1", false},
    {"TwentySixEmoji", u"😀😁😂😃😄😅😆😇😈😉😊😋😌😍😎😏😐😑😒😓😔😕😖😗😘😙", true},
    {"EighteenPlane16Characters",
     u"\U00100000\U00100001\U00100002\U00100003\U00100004\U00100005\U00100006\U00100007\U00100008"
     u"\U00100009\U0010000A\U0010000B\U0010000C\U0010000D\U0010000E\U0010000F\U00100010\U00100011",
     true},
};

TEST_F(FieldInputTest, EveryUnicodePlaneAndControlCharacter) {
    // The four fields have limits of 25, 35, 1500 and none.
    for (const char* name : {"Text1", "Text3", "TextCalendarEntry", "TextJournalNotes"}) {
        const ModuleField field = fieldNamed(name);
        for (Input input : {Input::Typed, Input::Pasted}) {
            for (const Sample& sample : kSamples) {
                const QString text = QString::fromStdU16String(sample.text);
                const QString held = enterAndSave(field, text, input);
                // For the other samples the accepted text is not laid down; enterAndSave() still
                // requires that file and field agree on it.
                if (sample.printable) {
                    EXPECT_EQ(held, fittingStart(text, field.limit))
                        << name << " " << describe(input) << " " << sample.name;
                }
            }
        }
    }
}

TEST_F(FieldInputTest, OptionsCaptionsStopAtTheirLimit) {
    run("options");
    options::KestrovaCustom* options = window->optionsController().window();
    ASSERT_NE(options, nullptr);
    struct Case {
        const char* control;
        const char* setting;
        std::u16string text;
        Input input;
        bool printable;
    };
    // The first two texts should be cut after 35 characters, the first to "Personal caption that
    // runs well pas". The third is 20 emoji in 40 units and should be kept whole, which a limit
    // counted in units would not do.
    const Case cases[] = {
        {"Custom1", "CustomPhT", u"Personal caption that runs well past thirty-five characters", Input::Typed,
         true},
        {"Custom2", "CustomPhB", u"Business caption that runs well past thirty-five characters",
         Input::Pasted, true},
        {"Custom3", "CustomCal", u"😀😁😂😃😄😅😆😇😈😉😊😋😌😍😎😏😐😑😒😓", Input::Typed, true},
        {"Custom4", "CustomJour", u"\U0010FFFD\u202Eتقويم\0\x01 é\u0301 東京 😀😀😀😀😀😀😀😀😀😀😀😀"s, Input::Pasted,
         false},
    };
    // Starts as a copy of the stored row, so every setting the cases leave alone is expected to
    // keep its value.
    store::Record settings = expected[static_cast<int>(Table::Config)].at(0);
    for (const Case& c : cases) {
        QLineEdit* caption = options->findChild<QLineEdit*>(QString::fromLatin1(c.control));
        ASSERT_NE(caption, nullptr) << c.control;
        const QString text = QString::fromStdU16String(c.text);
        if (c.input == Input::Typed) {
            typeInto(caption, text);
        } else {
            // Pastes through the line edit itself, because pasteInto() uses the Paste command of
            // the main window and these fields belong to the options window.
            caption->setFocus();
            caption->selectAll();
            QGuiApplication::clipboard()->setText(text);
            caption->paste();
        }
        const QString held = caption->text();
        EXPECT_LE(ui::characterCount(held), 35) << c.control;
        EXPECT_TRUE(held.isValidUtf16()) << c.control;
        if (c.printable) {
            EXPECT_EQ(held, fittingStart(text, 35)) << c.control;
        }
        settings[c.setting] = utf8(held);
    }
    // The file is compared only after OK and exit, with all four captions entered, so a caption
    // stored under another's setting shows as well.
    options->okButton()->click();
    run("exit");
    expected[static_cast<int>(Table::Config)].at(0) = settings;
    EXPECT_EQ(readAllTables(organizer->databasePath()), expected);
}

} // namespace
