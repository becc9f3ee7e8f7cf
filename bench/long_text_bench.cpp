// How long a stored text of any length takes to appear: a 10 MB Journal/Diary entry (in lines, and as
// one paragraph) and 300,000 characters of notes, and texts far past a field's limit. Two levels:
//
//  - BoundField: one bound field over a real organizer file: the connection and record source opened,
//    the field built and bound, the moves start-up makes (last, then first), the field shown and painted.
//  - StartUp: the whole main window over the same file, built, shown and painted, as the program starts.
//
// Each run checks that the field shows the stored text whole; a field that shows less is an error.
// Read the "Time" column (manual time); preparation of the file is left out.
#include "BenchWindow.h"
#include "QuietToolkit.h"
#include "mainwindow/StartUp.h"
#include "store/Create.h"
#include "store/Database.h"
#include "store/RecordSource.h"
#include "ui/BoundFields.h"
#include "ui/Toolkit.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

QuietToolkit* quietToolkit = nullptr;

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    bench::settle();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

enum class Shape { Lines, OneParagraph };

// Readable text of about the given number of characters: words with blanks, and a line break every
// 70 to 80 characters in Lines.
std::string prose(std::size_t characters, Shape shape) {
    static const char* const words[] = {"morning", "walk", "by", "the",  "river",  "with", "Ann,", "then",
                                        "coffee",  "and",  "a",  "long", "letter", "to",   "Bob."};
    std::string text;
    text.reserve(characters + 16);
    std::size_t lineLength = 0;
    for (std::size_t i = 0; text.size() < characters; ++i) {
        const std::string word = words[i % std::size(words)];
        text += word;
        lineLength += word.size();
        if (shape == Shape::Lines && lineLength >= 70) {
            text += '\n';
            lineLength = 0;
        } else {
            text += ' ';
            ++lineLength;
        }
    }
    text.resize(characters);
    return text;
}

struct LongText {
    store::Table table;
    const char* field;
    const char* control; // the main window's field that shows it
    int limit;           // the field's limit on what is typed; 0 for none
    std::size_t length;
    Shape shape;
    bool lineField = false;
};

const LongText kJournalLines{store::Table::Journal, "Entry",     "TextJournalNotes", 0,
                             10 * 1024 * 1024,      Shape::Lines};
const LongText kJournalParagraph{store::Table::Journal, "Entry", "TextJournalNotes", 0, 10 * 1024 * 1024,
                                 Shape::OneParagraph};
const LongText kPhoneNotes{store::Table::Phone, "HNotes", "Text11", 0, 300000, Shape::OneParagraph};
const LongText kPlannerNotes{store::Table::Planner, "Notes", "TextCalendarEntry", 1500, 300000, Shape::Lines};
const LongText kFirstName{store::Table::Phone, "FName", "Text1", 25, 300000, Shape::OneParagraph, true};

// An organizer file holding the long text in the first record of its table, in a fresh folder that is
// the current directory while this lives.
class OrganizerWithText {
public:
    explicit OrganizerWithText(const LongText& text)
        : folder_(QDir::tempPath() + QStringLiteral("/kestrova-long-text-XXXXXX")),
          previous_(fs::current_path()) {
        const fs::path directory = folder_.path().toStdString();
        file_ = directory / store::kDatabaseFileName;
        stored_ = prose(text.length, text.shape);
        store::NewDatabase content;
        const std::vector<store::Record> records = {{{text.field, stored_}}, {{text.field, "short"}}};
        if (text.table == store::Table::Phone)
            content.phone = records;
        else if (text.table == store::Table::Planner)
            content.planner = records;
        else
            content.journal = records;
        store::createOrganizerDatabase(file_, content);
        fs::current_path(directory);
    }
    ~OrganizerWithText() { fs::current_path(previous_); }

    const fs::path& file() const { return file_; }
    const std::string& stored() const { return stored_; }

private:
    QTemporaryDir folder_;
    fs::path previous_;
    fs::path file_;
    std::string stored_;
};

bool showsWhole(const QWidget* field, const std::string& stored) {
    return field && ui::textOf(field) == QString::fromStdString(stored);
}

void BoundField(benchmark::State& state, const LongText& text) {
    OrganizerWithText organizer(text);
    bool whole = true;
    for (auto _ : state) {
        std::shared_ptr<store::Connection> connection;
        std::unique_ptr<store::RecordSource> source;
        std::unique_ptr<QWidget> field;
        state.SetIterationTime(secondsOf([&] {
            connection = store::Connection::open(organizer.file());
            source = std::make_unique<store::RecordSource>(connection, text.table);
            const QString column = QString::fromLatin1(text.field);
            // As the main window builds its fields: the limit set, then the binding.
            if (text.lineField) {
                auto* line = new QLineEdit;
                line->setMaxLength(text.limit);
                ui::bindField(line, *source, column);
                field.reset(line);
            } else {
                auto* multi = new ui::MultiLineField;
                multi->setMaxLength(text.limit);
                ui::bindField(multi, *source, column);
                field.reset(multi);
            }
            source->moveLast();
            source->moveFirst();
            field->resize(600, 400);
            field->show();
        }));
        whole = whole && showsWhole(field.get(), organizer.stored());
        field.reset();
    }
    if (!whole)
        state.SkipWithError("the field does not show the stored text whole");
}

void StartUp(benchmark::State& state, const LongText& text) {
    OrganizerWithText organizer(text);
    bool whole = true;
    for (auto _ : state) {
        std::unique_ptr<mainwindow::KestrovaMain> window;
        state.SetIterationTime(secondsOf([&] {
            window = mainwindow::startOrganizer(std::filesystem::current_path());
            if (const QScreen* screen = window->screen())
                window->setGeometry(screen->availableGeometry());
            window->showMaximized();
        }));
        whole = whole && showsWhole(window->findChild<QWidget*>(QString::fromLatin1(text.control)),
                                    organizer.stored());
        window.reset();
    }
    if (!quietToolkit->prompts.isEmpty())
        state.SkipWithError(("message box: " + quietToolkit->prompts.first().toStdString()).c_str());
    else if (!whole)
        state.SkipWithError("the field does not show the stored text whole");
    quietToolkit->prompts.clear();
}

void registerAll() {
    const struct {
        const char* name;
        const LongText* text;
    } cases[] = {{"JournalEntry10MB/Lines", &kJournalLines},
                 {"JournalEntry10MB/OneParagraph", &kJournalParagraph},
                 {"PhoneNotes300k", &kPhoneNotes},
                 {"PlannerNotes300kPastLimit1500", &kPlannerNotes},
                 {"FirstName300kPastLimit25", &kFirstName}};
    for (const auto& each : cases) {
        const LongText& text = *each.text;
        benchmark::RegisterBenchmark((std::string("BoundField/") + each.name).c_str(),
                                     [&text](benchmark::State& state) { BoundField(state, text); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark((std::string("StartUp/") + each.name).c_str(),
                                     [&text](benchmark::State& state) { StartUp(state, text); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    mainwindow::useOrganizerLook(); // as the organizer's own main() does
    auto toolkit = std::make_unique<QuietToolkit>();
    quietToolkit = toolkit.get();
    ui::installToolkit(std::move(toolkit));
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
