// The organizer in German: every window, menu and message it shows reads in German once the German
// translation is installed, and what the file holds does not depend on the language.
#include "HelpViewer.h"
#include "exchange/Export.h"
#include "exchange/ExportChooser.h"
#include "exchange/Import.h"
#include "exchange/ImportSummaryWindow.h"
#include "mainwindow/StartUp.h"
#include "printing/ReportDefinition.h"
#include "printing/ReportPreview.h"
#include "printing/ReportRecords.h"
#include "store/Database.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "sync/DavClient.h"
#include "sync/Failures.h"
#include "sync/StandInServer.h"
#include "sync/SyncRun.h"
#include "sync/window/AccountWindow.h"
#include "sync/window/SyncReportWindow.h"
#include "translations/Translations.h"
#include "ui/MainState.h"
#include "ui/StoreMessages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// The German translation and Qt's own (its standard buttons), installed for the lifetime of the object.
class German {
public:
    // A constructor can't use ASSERT, so a wrong number of translators is only reported and
    // whatever was found is still installed.
    German() : translators_(translations::translatorsFor(QLocale(QLocale::German, QLocale::Germany))) {
        EXPECT_EQ(translators_.size(), 2u);
        for (const auto& translator : translators_)
            QCoreApplication::installTranslator(translator.get());
    }
    // Runs before the member vector is destroyed, so the application lets go of each translator
    // while it still exists, and code after the scope gets English again.
    ~German() {
        for (const auto& translator : translators_)
            QCoreApplication::removeTranslator(translator.get());
    }

private:
    // Installing a translator does not hand it over to the application, so these pointers must own
    // them for as long as they are installed.
    std::vector<std::unique_ptr<QTranslator>> translators_;
};

// Texts that read the same in both languages, or are names rather than words.
bool sameInEveryLanguage(const QString& text) {
    // Compared as whole texts, with mnemonics and trailing spaces counted: that is why "OK" and
    // "&OK" are both listed, and "Kestrova 95" with and without a space at its end.
    static const QStringList same = {
        "OK",          "&OK",   "NUM",   "Format", "Navigation",    "Kestrova 95",       "Kestrova 95 ",
        "Version 4.0", "Data1", "Data2", "Data3",  "&vCard (.vcf)", "&iCalendar (.ics)", "CS&V (.csv)"};
    // A text without a single letter, such as "12:00" or an empty tip, has nothing to translate
    // and passes without being listed.
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    return same.contains(text) || !text.contains(letter);
}

// Every text a window shows, in the order its controls were made, each with where it shows: its title,
// the texts and titles of its controls, their screen-reader names and tips, its menus and commands.
struct ShownText {
    QString where, text;
};

// The result is compared position by position between two languages, so its length and order must
// depend only on the window's controls and not on what they say. Empty texts are therefore added
// as well.
std::vector<ShownText> shownTexts(QWidget* window) {
    std::vector<ShownText> texts{{"title", window->windowTitle()}};
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        // The clock shows the time, the custom captions and the fields they name what the user called them,
        // and the location label a found record's place.
        static const QStringList shownData = {"Panel4",           "Panel5",  "Label15",
                                              "Label17",          "Label18", "Label21",
                                              "Label32",          "Text19",  "TextCalendarCustom",
                                              "TextJournalCustom"};
        // Skipped by object name and not by text, so the same controls drop out in both languages
        // and the two lists stay aligned.
        if (shownData.contains(name))
            continue;
        const QString where = QString::fromLatin1(widget->metaObject()->className()) + " " + name;
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts.push_back({where, label->text()});
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts.push_back({where, button->text()});
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            texts.push_back({where, box->title()});
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                texts.push_back({where + " tab", tabs->tabText(i)});
        if (auto* menu = qobject_cast<QMenu*>(widget))
            texts.push_back({where, menu->title()});
        // Added for every widget that is not skipped, even when empty. A name or tip missing in
        // one language then can't shift the entries after it.
        texts.push_back({where + " name", widget->accessibleName()});
        texts.push_back({where + " tip", widget->toolTip()});
    }
    // Actions are not widgets, so the loop above does not meet them; they need a search of their
    // own.
    for (QAction* action : window->findChildren<QAction*>())
        texts.push_back({"action " + action->objectName(), action->text()});
    return texts;
}

// Holds copies of the texts, so it stays usable after the window it describes has been closed and
// deleted.
struct Window {
    QString name;
    std::vector<ShownText> texts;
};

// Qt lists hidden top-level widgets too; the visibility check keeps out a window that was closed
// but still exists. Gives null when no such window is open, which the callers check.
QWidget* shownTopLevel(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

// The texts of every window the organizer opens, in the language installed now.
std::vector<Window> everyWindowsTexts() {
    // Declared before the organizer and its window, so it is destroyed after them and is still in
    // place while they are torn down.
    RecordingToolkit::Guard toolkit;
    // Ann is marked for printing, so the report on the screen has a page to show.
    TempOrganizer organizer({.phone = {{{"FName", "Ann"}, {"printflag", "1"}}}});
    QFile::copy(KESTROVA_DATA_DIR "/reports/kestph.rpt",
                QString::fromStdString((organizer.dir() / "kestph.rpt").string()));
    std::vector<Window> windows;
    std::unique_ptr<mainwindow::KestrovaMain> main = mainwindow::startOrganizer(organizer.dir());
    main->show();
    // Edit mode shows Save and Cancel on the menu bar.
    main->actions().edit->trigger();
    windows.push_back({"KestrovaMain", shownTexts(main.get())});
    // The edit ends here, before the other windows are opened from the menu.
    main->actions().cancel->trigger();
    // Reads an open window by its object name, then closes it. A missing window is reported and
    // adds no entry; if it is missing in one language only, the caller's comparison of the two
    // sizes fails as well.
    const auto collect = [&windows](const char* name) {
        QWidget* window = shownTopLevel(name);
        EXPECT_NE(window, nullptr) << name;
        if (window) {
            windows.push_back({name, shownTexts(window)});
            window->close();
            // No event loop runs between these steps, so a window that deletes itself on closing
            // would linger. Delivering the deferred deletions now removes it before the next
            // window is looked up.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    main->actions().options->trigger();
    collect("KestrovaCustom");
    main->actions().print->trigger();
    if (QWidget* print = shownTopLevel("KestrovaPrint")) {
        // Screen, then Print: the report's preview, once its pages are laid out.
        print->findChild<QRadioButton*>("Option5")->click();
        print->findChild<QPushButton*>("Command1")->click();
        // The cast passes null through, so a preview that did not open and a window of another
        // class both end up in the check below.
        auto* preview = qobject_cast<printing::ReportPreview*>(shownTopLevel("ReportPreview"));
        EXPECT_NE(preview, nullptr);
        if (preview) {
            // Waiting runs the event loop, which lets the preview finish. Its texts are read only
            // when it is no longer busy, or after 30 seconds with a failure reported.
            EXPECT_TRUE(QTest::qWaitFor([preview] { return !preview->busy(); }, 30000));
        }
        collect("ReportPreview");
    }
    collect("KestrovaPrint");
    main->actions().about->trigger();
    collect("KestrovaAbout");
    {
        // Made directly and never shown, since the texts can be read from the controls without
        // that. The window lives on the stack with the main window as its parent, so the block
        // must end it before the main window goes; otherwise the parent would delete it a second
        // time.
        davsync::AccountWindow account(main->state().connection(), main.get());
        windows.push_back({"AccountWindow", shownTexts(&account)});
    }
    {
        exchange::ExportChooser chooser(ui::Module::Calendar);
        windows.push_back({"ExportChooser", shownTexts(&chooser)});
        exchange::ImportSummaryWindow summary(formats::ImportSummary{}, nullptr);
        windows.push_back({"ImportSummary", shownTexts(&summary)});
        // The callback does nothing because no entry is opened from the report here; only its
        // texts matter.
        davsync::SyncReportWindow report([](store::Table, std::int64_t) {});
        // The problem is data handed to the window, not a text of its own, so it is translated
        // here in the context of the sync commands. Left in English, it would be listed as
        // untranslated in the German run.
        report.showReport(
            {.problem = QCoreApplication::translate("davsync::SyncCommands",
                                                    "No synchronization has run since the organizer started.")
                            .toStdString()},
            "12:00");
        windows.push_back({"SyncReport", shownTexts(&report)});
        help::HelpViewer viewer;
        viewer.showNotFound("kestrova.hlp", {});
        windows.push_back({"HelpViewer", shownTexts(&viewer)});
    }
    // Backup/Restore takes the main window's place: the window closes and goes.
    main.release()->actions().backup->trigger();
    // The main window has to be really gone, not just closed, before the window that replaces it
    // is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    collect("Kestrova");
    return windows;
}

// A language the organizer has no translation for stays English throughout, Qt's buttons included.
TEST(Languages, WithoutATranslationEverythingStaysEnglish) {
    // An empty list is how a missing translation is told, and English itself needs none.
    EXPECT_TRUE(translations::translatorsFor(QLocale(QLocale::French, QLocale::France)).empty());
    EXPECT_TRUE(translations::translatorsFor(QLocale(QLocale::English, QLocale::UnitedStates)).empty());
    EXPECT_EQ(ui::MainState::recordCountText(1), "1 Records");
    // The count is written without digit grouping, whatever the language's habits.
    EXPECT_EQ(ui::MainState::recordCountText(1000000), "1000000 Records");
    // The context is Qt's own, so this shows that Qt's standard buttons are untouched until the
    // translators are installed. The same lookup after that gives "Abbrechen".
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    German installed;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    EXPECT_EQ(QCoreApplication::translate("mainwindow::KestrovaMain", "&Cancel"), "&Abbrechen");
}

// Opens everything twice, first without a translator and then with the German ones, and lists each
// text that came out the same both times and is not allowed to.
TEST(German, EveryWindowMenuAndControlReadsInGerman) {
    const std::vector<Window> english = everyWindowsTexts();
    std::vector<Window> german;
    {
        // Installed before the windows are made, so they are built with German texts, and removed
        // at the end of the block.
        German installed;
        german = everyWindowsTexts();
    }
    // Stops the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(english.size(), german.size());
    for (std::size_t w = 0; w < english.size(); ++w) {
        SCOPED_TRACE(english[w].name.toStdString());
        // The same window, control for control.
        ASSERT_EQ(english[w].texts.size(), german[w].texts.size());
        // Guards against a comparison that passes because there was nothing to compare. A title
        // and one bare widget already give 3 texts: the title, the widget's name and its tip.
        EXPECT_GT(english[w].texts.size(), 3u);
        QStringList untranslated;
        for (std::size_t i = 0; i < english[w].texts.size(); ++i) {
            const ShownText& before = english[w].texts[i];
            // An unchanged "OK" passes because it is on the list; an unchanged "Cancel" would be
            // noted together with the control that shows it.
            if (before.text == german[w].texts[i].text && !sameInEveryLanguage(before.text))
                untranslated << before.where + ": " + before.text;
        }
        // Joined into one string so that a single failure names all the untranslated texts of the
        // window.
        EXPECT_EQ(untranslated.join(" | ").toStdString(), "");
    }
}

TEST(German, MenusCaptionsAndMessagesAreGermanAndTheFileIsTheSame) {
    // Both organizers start from the same content, so a difference in the settings at the end can
    // only come from the run itself.
    const auto content = store::NewDatabase{.phone = records("FName", {"Ann"})};
    // What an English organizer leaves in the file after the same steps.
    store::Record englishSettings;
    {
        RecordingToolkit::Guard toolkit;
        TempOrganizer organizer(content);
        auto main = mainwindow::startOrganizer(organizer.dir());
        main->actions().remove->trigger();
        // The window is destroyed before the settings are read, so anything it writes while
        // closing is included. The German run below does the same.
        main.reset();
        englishSettings = organizer.settings();
    }

    // From here to the end of the test everything is German. It comes after the English run, whose
    // settings must be made without it.
    German installed;
    RecordingToolkit::Guard toolkit;
    TempOrganizer organizer(content);
    auto main = mainwindow::startOrganizer(organizer.dir());
    main->show();
    auto* file = main->findChild<QMenu*>("File");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), "&Datei");
    EXPECT_EQ(main->actions().exit->text(), "&Beenden");
    EXPECT_EQ(main->actions().backup->text(), "Einträge &sichern/wiederherstellen");
    auto* tabs = main->findChild<QTabWidget*>("SSTab1");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), "Telefon-/Adressbuch");
    EXPECT_EQ(tabs->tabText(3), "Suche");
    // One entry is a "Datensatz", more are "Datensätze"; English says " Records" after any count.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->state().recordCountPanel() == "1 Datensatz"; }, 10000))
        << main->state().recordCountPanel().toStdString();
    // German has separate forms for one and for several: 1 gives "Datensatz", 2 gives
    // "Datensätze".
    EXPECT_EQ(ui::MainState::recordCountText(2), "2 Datensätze");

    main->actions().options->trigger();
    QWidget* options = shownTopLevel("KestrovaCustom");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->windowTitle(), "Kestrova 95 Optionen");
    EXPECT_EQ(options->findChild<QGroupBox*>("Frame3")->title(), "Weitere Optionen");
    // Closed without pressing OK. The English run did not open this window at all, yet the
    // settings of both runs must be equal at the end.
    options->close();

    // Removing the only entry asks, then refuses, in German.
    main->actions().remove->trigger();
    // Must hold before the first and last prompts are taken, which an empty list does not have.
    ASSERT_FALSE(toolkit->prompts().isEmpty());
    EXPECT_EQ(toolkit->prompts().first(), "Wollen Sie diesen Datensatz wirklich entfernen?");
    EXPECT_EQ(toolkit->prompts().last(), "Es muss mindestens ein Datensatz vorhanden sein!");
    main.reset();

    // The file holds the entries and the settings as the English organizer leaves them.
    ASSERT_EQ(organizer.table(store::Table::Phone).size(), 1u);
    EXPECT_EQ(organizer.table(store::Table::Phone).at(0).at("FName"), "Ann");
    // Compares the whole settings record, so a translated word that found its way into any setting
    // would show up here.
    EXPECT_EQ(organizer.settings(), englishSettings);
}

// The import and export summaries speak German; the entries go in and out as they were written.
TEST(German, ImportAndExportSummariesAreGermanAndTheEntriesUnchanged) {
    German installed;
    TempOrganizer organizer({.phone = records("FName", {"Ann"})});
    const std::filesystem::path card = organizer.dir() / "card.vcf";
    {
        QFile file(QString::fromStdString(card.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Two cards: one with a name and a note, and one whose only content is an empty name. The
        // import is expected to add the first and skip the second. The block closes the file, so
        // all of it is on disk before it is read.
        file.write(
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jörg Müller\r\nN:Müller;Jörg;;;\r\nNOTE:Grüße aus Köln\r\n"
            "END:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:\r\nEND:VCARD\r\n");
    }
    const auto opened = store::openOrganizerDatabase(organizer.dir());
    ASSERT_NE(opened.connection, nullptr) << opened.problem;
    const formats::ImportSummary imported = exchange::importFile(*opened.connection, card);
    ASSERT_TRUE(imported.succeeded()) << imported.problem;
    EXPECT_EQ(formats::summaryText(imported),
              "„" + card.string() +
                  "“ importiert (vCard): 1 Eintrag zum Telefon-/Adressbuch hinzugefügt.\n"
                  "Übersprungen: 1 Karte, da nichts darin ist, was der Organizer aufnimmt.\n");
    // Ann was there from the start and one card was imported, which makes the 2 entries the
    // summary must report.
    const formats::ExportSummary exported = exchange::exportModule(
        *opened.connection, store::Table::Phone, formats::Format::Csv, organizer.dir() / "out.csv");
    ASSERT_TRUE(exported.succeeded()) << exported.problem;
    EXPECT_EQ(formats::summaryText(exported), "Telefon-/Adressbuch nach „" +
                                                  (organizer.dir() / "out.csv").string() +
                                                  "“ exportiert (CSV): 2 Einträge geschrieben.\n");
    // A refusal says why in German too.
    const std::filesystem::path empty = organizer.dir() / "empty.vcf";
    // Opening for writing creates the file, and the temporary object closes it at once, leaving it
    // with no bytes.
    QFile(QString::fromStdString(empty.string())).open(QIODevice::WriteOnly);
    EXPECT_EQ(exchange::importFile(*opened.connection, empty).problem,
              "Die Datei „" + empty.string() + "“ kann nicht importiert werden: sie ist leer.");
    // The journal can't go into a vCard, so the refusal must name the formats that do work, whose
    // short names stay untranslated.
    const formats::ExportSummary refused = exchange::exportModule(
        *opened.connection, store::Table::Journal, formats::Format::VCard, organizer.dir() / "j.vcf");
    EXPECT_EQ(refused.problem,
              "Journal/Tagebuch kann nicht nach „" + (organizer.dir() / "j.vcf").string() +
                  "“ exportiert werden: vCard kann seine Einträge nicht aufnehmen (ical oder csv "
                  "verwenden).");
    const auto phone = organizer.table(store::Table::Phone);
    // Ann comes first and the imported card second; the card without content and the empty file
    // left no entry behind.
    ASSERT_EQ(phone.size(), 2u);
    // The N line of a vCard gives the family name before the given name, so "Müller;Jörg" must end
    // up with Jörg in FName and Müller in LName.
    EXPECT_EQ(phone.at(1).at("FName"), "Jörg");
    EXPECT_EQ(phone.at(1).at("LName"), "Müller");
    EXPECT_EQ(phone.at(1).at("HNotes"), "Grüße aus Köln");
}

// Why a CSV file is read as no module at all, in German; the file's own column names stay as written.
TEST(German, TheReasonsACsvFileIsRefusedAreGerman) {
    German installed;
    TempOrganizer organizer({.phone = records("FName", {"Ann"})});
    const auto opened = store::openOrganizerDatabase(organizer.dir());
    ASSERT_NE(opened.connection, nullptr) << opened.problem;
    const struct {
        std::string text, reason;
    } cases[] = {
        {"Farbe,Größe\r\nrot,groß\r\n",
         "sie ist keine vCard-, iCalendar- oder CSV-Datei mit Organizer-Einträgen: ihre erste Zeile nennt "
         "keine Spalte, die der Organizer kennt (\"Farbe\", \"Größe\")"},
        {"Notes\r\nx\r\n",
         "ihre Spalten passen gleichermaßen zum Modul Telefon-/Adressbuch und zum Modul "
         "Kalender/Terminplaner; benennen Sie sie so, wie der Export des Organizers es tut"},
        {"First Name,Notes\r\n\"Ann,x\r\n", "Zeile 2: ein Feld in Anführungszeichen wird nicht geschlossen "
                                            "(die Datei ist vielleicht abgeschnitten)"},
        {"First Name,Notes\r\n\"Ann\"x,y\r\n",
         "Zeile 2: auf das schließende Anführungszeichen eines Feldes folgt Text"},
    };
    for (const auto& each : cases) {
        const std::filesystem::path csv = organizer.dir() / "in.csv";
        {
            QFile file(QString::fromStdString(csv.string()));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The length is passed explicitly, and opening for writing empties the file first, so
            // nothing of the previous case remains in it.
            file.write(each.text.data(), static_cast<qint64>(each.text.size()));
        }
        EXPECT_EQ(exchange::importFile(*opened.connection, csv).problem,
                  "Die Datei „" + csv.string() + "“ kann nicht importiert werden: " + each.reason + ".");
    }
    // Still only Ann: none of the refused files added an entry, not even the two whose header was
    // readable.
    EXPECT_EQ(organizer.table(store::Table::Phone).size(), 1u);
}

// What is wrong in a report file, in German; its keywords, names and quoted pieces stay as written.
TEST(German, WhatIsWrongInAReportFileIsGerman) {
    German installed;
    // Lines are counted from 1 and the message names the line at fault. The last case has no line
    // number, because missing fields are a fault of the whole text and not of one line.
    const struct {
        std::string text, problem;
    } cases[] = {
        {"title: A\ntitle: B\n", "Zeile 2: ein zweiter Titel (der erste steht in Zeile 1)"},
        {"title: A\ntable: Kunden\n",
         "Zeile 2: unbekannte Tabelle \"Kunden\" (verwenden Sie Phone, Planner oder Journal)"},
        {"title: A\ntable: Phone\nfield: Geburtstag\n",
         "Zeile 3: unbekanntes Feld \"Geburtstag\" in der Tabelle Phone"},
        {"title: A\nfarbe: rot\n", "Zeile 2: unbekanntes Schlüsselwort \"farbe\" (verwenden Sie title, "
                                   "table, records, layout, heading oder "
                                   "field)"},
        {"title: A\ntable: Phone\n",
         "es sind keine Felder aufgeführt (fügen Sie Zeilen wie „field: FName = Vorname“ hinzu)"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(printing::parseReport(each.text).problem, each.problem);
    TempOrganizer organizer({.phone = records("FName", {"Ann"})});
    EXPECT_EQ(printing::readReportFile(organizer.dir() / "none.rpt").problem, "sie existiert nicht");
    // The organizer file a report reads, gone.
    const std::filesystem::path gone = organizer.dir() / "gone.mdb";
    // The refusal arrives as an exception, so reaching the line after the call is itself a
    // failure.
    try {
        printing::checkReportDatabase({.file = gone});
        ADD_FAILURE() << "a missing file was not refused";
    } catch (const printing::ReportError& failure) {
        EXPECT_EQ(failure.what(), "die Organizer-Datenbankdatei „" + gone.string() + "“ existiert nicht");
    }
}

// What kestrova-io sync prints, in German: the counts and the names of the books as they are.
TEST(German, TheSyncReportIsGerman) {
    German installed;
    // Only what differs from the defaults is set. The module is left alone and reads as the phone
    // book, and the counts not set must be printed as 0 instead of being left out.
    davsync::SyncReport report;
    davsync::ModuleSummary phone;
    phone.collection = "/ann/contacts/";
    phone.addedHere = 2;
    phone.removedThere = 1;
    phone.skipped = {"item.vcf"};
    report.modules.push_back(phone);
    EXPECT_EQ(davsync::reportText(report), "Telefon-/Adressbuch mit /ann/contacts/\n"
                                           "  hier: 2 hinzugefügt, 0 geändert, 0 entfernt\n"
                                           "  auf dem Server: 0 hinzugefügt, 0 geändert, 1 entfernt\n"
                                           "  übersprungen: item.vcf\n");
}

// Why a sync failed, as the report and the status line say it, in German; the host, the paths and the
// words that came from curl stay as they came.
TEST(German, TheSyncEnginesFailuresAreGerman) {
    German installed;
    const davsync::CollectionInfo book{.path = "/u/book/", .kind = davsync::CollectionKind::AddressBook};
    // The body of a 409 answer that names the broken CardDAV rule. It is what lets the message say
    // that another entry has the same UID instead of giving only the number.
    const std::string uidTaken =
        "<?xml version=\"1.0\"?><d:error xmlns:d=\"DAV:\" "
        "xmlns:card=\"urn:ietf:params:xml:ns:carddav\"><card:no-uid-conflict/></d:error>";
    using Call = std::function<void(davsync::DavClient&, davsync::RemoteCollection&)>;
    // Each operation gets both the client and the collection and ignores the one it does not need,
    // so that all of them fit in one table.
    const Call list = [](auto&, davsync::RemoteCollection& collection) { collection.changesSince(""); };
    const Call store = [](auto&, davsync::RemoteCollection& collection) {
        collection.put("/u/book/a.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\n", "");
    };
    const Call describe = [](davsync::DavClient& client, auto&) { client.describe("/u/cal/"); };
    // The text depends on the answer and on the operation: 404 while storing names the entry's
    // path, whereas 404 while describing says there is neither an address book nor a calendar.
    const struct {
        std::string answer;
        Call call;
        std::string german;
    } cases[] = {
        {httpAnswer(403), list, "der Server 127.0.0.1 erlaubt das Auflisten von /u/book/ nicht (403)"},
        {httpAnswer(404), store,
         "der Server 127.0.0.1 hat unter /u/book/a.vcf nichts (beim Speichern von /u/book/a.vcf, 404)"},
        {httpAnswer(409, uidTaken, "Content-Type: application/xml\r\n"), store,
         "der Server 127.0.0.1 verweigert das Speichern von /u/book/a.vcf: ein anderer Eintrag dort hat "
         "dieselbe UID"},
        {httpAnswer(401), list,
         "der Benutzername oder das Passwort ist falsch (der Server 127.0.0.1 hat sie abgelehnt)"},
        {httpAnswer(507), list, "der Server 127.0.0.1 hat keinen Platz mehr (507)"},
        {httpAnswer(
             207, "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY e \"x\">]><d:multistatus xmlns:d=\"DAV:\"/>",
             "Content-Type: application/xml\r\n"),
         list, "die Antwort von 127.0.0.1 ist nicht lesbar: sie deklariert einen Dokumenttyp"},
        {httpAnswer(404), describe,
         "der Server 127.0.0.1 hat unter /u/cal/ kein Adressbuch und keinen Kalender"},
    };
    for (const auto& each : cases) {
        StandInServer server({each.answer});
        // The server has a single answer to give, so the client may try only once; a retry would
        // find nothing prepared.
        davsync::DavClient client({server.url(), "someone", testPassword}, {},
                                  {.tries = 1, .firstPause = std::chrono::milliseconds(1)});
        // Outside the part that is expected to fail: opening the collection must succeed, and the
        // prepared answer is meant for the call that follows.
        const auto collection = client.open(book);
        EXPECT_EQ(failureOf([&] { each.call(client, *collection); }).what(), each.german);
    }
    // curl's own words after the German.
    int closedPort = 0;
    {
        // Started only to learn a port number. When the block ends the server is gone, so
        // connecting to that port fails.
        StandInServer gone({httpAnswer(200)});
        closedPort = gone.port();
    }
    const std::string unreachable =
        failureOf([&] {
            // Made inside the function because the failure may be thrown at any point in it; the
            // message is taken from whatever failure comes out.
            davsync::DavClient client(
                {"http://127.0.0.1:" + std::to_string(closedPort) + "/", "someone", "x"}, {}, {.tries = 1});
            client.discover();
        }).what();
    // Only the German frame and the closing bracket are fixed, since the words between them are
    // curl's.
    EXPECT_TRUE(unreachable.starts_with("keine Verbindung zu 127.0.0.1 (") && unreachable.ends_with(")"))
        << unreachable;
    // Leaves out the first letter so that both "Connect" and "connect" match.
    EXPECT_NE(unreachable.find("onnect"), std::string::npos) << unreachable;
    EXPECT_EQ(failureOf([] {
                  davsync::DavClient({"http://dav.example.org/", "someone", "x"}, {});
              }).what(),
              std::string("unverschlüsseltes http zu dav.example.org wird abgelehnt: das Passwort würde "
                          "ungeschützt übertragen; verwenden Sie https://"));
}

// The function receives a finished English sentence, recognizes its pattern and says it again in
// German. The path, field and table are carried over as they are, while the quotation marks become
// German ones.
TEST(German, StoreSentencesAreTranslatedWithTheFileAndReasonKept) {
    German installed;
    EXPECT_EQ(ui::storeMessageText("The organizer database file \"/tmp/a/Kestrova.mdb\" cannot be used: "
                                   "the field LName of the table Phone is missing."),
              "Die Organizer-Datenbankdatei „/tmp/a/Kestrova.mdb“ ist nicht verwendbar: das Feld LName der "
              "Tabelle Phone fehlt.");
    // Here the reason is one of the store's own, so it is translated too: "it is read-only"
    // becomes "sie ist schreibgeschützt".
    EXPECT_EQ(
        ui::storeMessageText("The organizer database file \"/x.mdb\" cannot be written: it is read-only."),
        "Die Organizer-Datenbankdatei „/x.mdb“ kann nicht geschrieben werden: sie ist schreibgeschützt.");
    // A reason the system gave stays as it came; a sentence the store does not say stays whole.
    EXPECT_EQ(ui::storeMessageText(
                  "The organizer database file \"/x.mdb\" cannot be written: disk quota exceeded."),
              "Die Organizer-Datenbankdatei „/x.mdb“ kann nicht geschrieben werden: disk quota exceeded.");
    EXPECT_EQ(ui::storeMessageText("Something else."), "Something else.");
}

} // namespace
