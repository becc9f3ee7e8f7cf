/*
 * Puts a main window over a temporary organizer file, drives it the way a user would and reads the
 * file back for comparison. A test calls makeOrganizer() before openWindow(), and run() and the
 * input helpers then work on the window this leaves in the fixture. Input reaches a field as key
 * events or through the Paste action, so the field itself decides what it accepts. Reading back
 * goes by the file's path and takes nothing from the window, so it shows what was really saved.
 */
#include "faults/FaultSupport.h"

#include "ui/BoundFields.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace faults {
namespace fs = std::filesystem;

std::set<std::string> directoryEntries(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

AllTables readAllTables(const fs::path& file) {
    AllTables tables;
    for (size_t i = 0; i < tables.size(); ++i)
        tables[i] = store::readTable(file, store::kAllTables[i]);
    return tables;
}

// The length is passed explicitly, so a NUL inside the text is kept and does not end the string
// early.
std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

const std::vector<ModuleField>& allModuleFields() {
    using ui::Module;
    // Built on the first call and kept until the program ends, so references to its elements stay
    // valid. A column name alone does not identify a field: Custom occurs under all three modules,
    // Date under two.
    static const std::vector<ModuleField> fields = {
        {"Text1", Module::Phone, "FName", 25},
        {"Text2", Module::Phone, "MName", 25},
        {"Text9", Module::Phone, "LName", 25},
        {"Text10", Module::Phone, "BDay", 25},
        {"Text12", Module::Phone, "Ann", 25},
        {"Text19", Module::Phone, "Custom", 25},
        {"Text3", Module::Phone, "HAreacode", 35},
        {"Text4", Module::Phone, "HPhone", 35},
        {"Text5", Module::Phone, "HAddress", 35},
        {"Text6", Module::Phone, "HCity", 35},
        {"Text7", Module::Phone, "HState", 35},
        {"Text8", Module::Phone, "HZIP", 35},
        {"Text20", Module::Phone, "HCustom", 35},
        {"Text11", Module::Phone, "HNotes", 0},
        {"Text13", Module::Phone, "BAreacode", 35},
        {"Text14", Module::Phone, "BPhone", 35},
        {"Text15", Module::Phone, "BAddress", 35},
        {"Text16", Module::Phone, "BCity", 35},
        {"Text17", Module::Phone, "BState", 35},
        {"Text18", Module::Phone, "BZIP", 35},
        {"Text22", Module::Phone, "BCustom", 35},
        {"Text21", Module::Phone, "BNotes", 0},
        {"TextCalendarDate", Module::Calendar, "Date", 35},
        {"TextCalendarTime", Module::Calendar, "Time", 35},
        {"TextCalendarEvent", Module::Calendar, "Event", 35},
        {"TextCalendarLocation", Module::Calendar, "Location", 35},
        {"TextCalendarWho", Module::Calendar, "WithWho", 35},
        {"TextCalendarCustom", Module::Calendar, "Custom", 35},
        {"TextCalendarEntry", Module::Calendar, "Notes", 1500},
        {"TextJournalDate", Module::Journal, "Date", 35},
        {"TextJournalCustom", Module::Journal, "Custom", 35},
        {"TextJournalNotes", Module::Journal, "Entry", 0},
    };
    return fields;
}

void MainWindowFixture::makeOrganizer(const store::NewDatabase& content) {
    organizer = std::make_unique<testing_support::TempOrganizer>(content);
}

void MainWindowFixture::openWindow() {
    window = mainwindow::startOrganizer(std::filesystem::current_path());
    // Damage the whole-file check finds is reported before the test goes on.
    window->settleWholeFileCheck();
    window->show();
    window->activateWindow();
    // The Paste command acts on the focused field of the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void MainWindowFixture::run(const char* command) {
    QAction* action = testing_support::menuAction(state(), QString::fromLatin1(command));
    // A failed ASSERT returns from this helper only; the calling test carries on after it.
    ASSERT_NE(action, nullptr) << command;
    action->trigger();
}

// A widget of neither type is left as it is, and text sent to it afterwards would not replace its
// content.
void selectAllOf(QWidget* field) {
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
    else if (auto* multi = qobject_cast<ui::MultiLineField*>(field))
        multi->selectAll();
}

void typeInto(QWidget* field, const QString& text) {
    field->setFocus(Qt::OtherFocusReason);
    selectAllOf(field);
    bool ascii = true;
    // One character outside 0x20 to 0x7E, a line break included, sends the whole text down the
    // second path.
    for (QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (ascii) {
        QTest::keyClicks(field, text);
        return;
    }
    // Going by code points keeps a surrogate pair together: U+1F600 is two UTF-16 units, and one
    // key press carries both. Stepping through the QChars would deliver two halves that are no
    // characters by themselves.
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        // sendEvent() returns after the event is handled, so events on the stack are enough here.
        QGuiApplication::sendEvent(field, &press);
        QGuiApplication::sendEvent(field, &release);
    }
}

void pasteInto(ui::MainState& state, QWidget* field, const QString& text) {
    // Focus and selection come before the trigger, because Paste acts on the focused field and
    // replaces what is selected there.
    field->setFocus(Qt::OtherFocusReason);
    selectAllOf(field);
    QGuiApplication::clipboard()->setText(text);
    QAction* paste = testing_support::menuAction(state, QStringLiteral("paste"));
    ASSERT_NE(paste, nullptr);
    paste->trigger();
}

} // namespace faults
