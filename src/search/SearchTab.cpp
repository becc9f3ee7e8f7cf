#include "search/SearchTab.h"

#include "ui/BoundFields.h"
#include "ui/Toolkit.h"
#include "ui/Twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>
#include <climits>

namespace search {
namespace {

int selectedRow(const QListWidget* list) {
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void selectRow(QListWidget* list, int row) {
    if (row < 0 || row >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(row);
}

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label at its place that takes the size of its text.
QLabel* textLabel(QWidget* parent, const char* name, const QString& text, const QPoint& place) {
    auto* label = named(new QLabel(text, parent), name);
    label->move(place);
    label->adjustSize();
    return label;
}

QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = named(new QPushButton(caption, parent), name);
    // Enter presses the focused button, as Space does.
    button->setAutoDefault(true);
    return button;
}

} // namespace

SearchTab::SearchTab(ui::MainState& state, QWidget* page) : QObject(page), state_(state), page_(page) {
    build();
}

SearchTab::~SearchTab() {
    // The workers read nothing of the window's, but they are joined before the window goes.
    run_.reset();
}

void SearchTab::build() {
    auto onPage = [this](QWidget* widget, int left, int top, int width, int height) {
        ui::placeFitting(widget, ui::tabPageRect(state_.tabs(), left, top, width, height, page_));
    };
    auto pagePoint = [this](int left, int top) {
        return ui::tabPageRect(state_.tabs(), left, top, 0, 0, page_).topLeft();
    };
    auto framePoint = [this](int left, int top) {
        return QPoint(ui::twipsToPixels(left, page_), ui::twipsToPixels(top, page_));
    };

    auto* results = named(new QGroupBox(page_), "Frame2");
    onPage(results, 720, 600, 2415, 1455);
    goToButton_ = commandButton(results, "CommandSearchGoTo", tr("&Go to Selected Entry"));
    ui::placeTwips(goToButton_, 180, 300, 2055, 375);
    editButton_ = commandButton(results, "CommandSearchEdit", tr("&Edit Selected Entry"));
    ui::placeTwips(editButton_, 180, 780, 2055, 375);
    goToButton_->setEnabled(false);
    editButton_->setEnabled(false);

    auto* options = named(new QGroupBox(tr("Search Options"), page_), "Frame1");
    onPage(options, 3300, 600, 5475, 2415);
    auto* modulesLabel =
        named(new QLabel(tr("Choose Which Kestrova 95 Modules You Wish to Search:"), options), "Label30");
    modulesLabel->setWordWrap(true);
    modulesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui::placeTwips(modulesLabel, 180, 300, 1815, 735);
    struct Box {
        const char* name;
        ui::Module module;
        int top, width;
    };
    for (const Box& box :
         {Box{"Check1", ui::Module::Phone, 1020, 1875}, Box{"Check2", ui::Module::Calendar, 1260, 1755},
          Box{"Check3", ui::Module::Journal, 1500, 1275}}) {
        auto* check = named(new QCheckBox(ui::tabCaptionText(box.module), options), box.name);
        ui::placeTwips(check, 180, box.top, box.width, 195);
        moduleBoxes_[static_cast<int>(box.module)] = check;
    }
    // Both method buttons share the frame, so they form one group.
    matchSpecific_ = named(new QRadioButton(tr("Match Specific"), options), "Option2");
    ui::placeTwips(matchSpecific_, 2160, 1020, 1455, 195);
    matchContaining_ = named(new QRadioButton(tr("Match Containing"), options), "Option1");
    ui::placeTwips(matchContaining_, 2160, 1260, 1695, 195);
    textLabel(options, "Label31", tr("Search Phrase:"), framePoint(180, 1920));
    phrase_ = named(new QLineEdit(options), "textsearch");
    phrase_->setAccessibleName(tr("Search Phrase"));
    phrase_->setMaxLength(100);
    ui::keepWholeCharacters(phrase_);
    ui::placeTwips(phrase_, 1440, 1920, 3855, 285);
    searchButton_ = commandButton(options, "Command1", tr("&Search"));
    ui::placeTwips(searchButton_, 3960, 1380, 1335, 375);

    textLabel(page_, "Label27", tr("Text Found:"), pagePoint(720, 3180));
    foundTexts_ = named(new QListWidget(page_), "List1");
    foundTexts_->setAccessibleName(tr("Text Found"));
    // One line per result, as in any list box; measuring every item's own height was a quarter of a
    // large search's time.
    foundTexts_->setUniformItemSizes(true);
    onPage(foundTexts_, 720, 3420, 3735, 2010);
    onPage(named(new QLabel(tr("Location of Selected Record:"), page_), "Label28"), 4740, 3240, 2235, 195);
    location_ = named(new QLabel(page_), "Label32");
    onPage(location_, 4740, 3420, 4035, 255);
    locations_ = named(new QListWidget(page_), "List2");
    onPage(locations_, 5520, 3840, 2595, 1395);
    positions_ = named(new QListWidget(page_), "list3");
    onPage(positions_, 8220, 3420, 810, 1815);
    // The location and position lists only hold each result's other two parts.
    locations_->hide();
    positions_->hide();

    QWidget::setTabOrder(moduleBoxes_[2], matchSpecific_);
    QWidget::setTabOrder(matchSpecific_, matchContaining_);
    QWidget::setTabOrder(matchContaining_, phrase_);
    QWidget::setTabOrder(phrase_, searchButton_);
    QWidget::setTabOrder(searchButton_, foundTexts_);
    QWidget::setTabOrder(foundTexts_, goToButton_);
    QWidget::setTabOrder(goToButton_, editButton_);

    // While a search runs: Esc stops it, progress is looked at a few times a second, and leaving the
    // tab or closing the window stops it first.
    QWidget* window = state_.window() ? static_cast<QWidget*>(state_.window()) : page_;
    escape_ =
        new QShortcut(QKeySequence(Qt::Key_Escape), window, this, &SearchTab::stopSearch, Qt::WindowShortcut);
    escape_->setEnabled(false);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(50);
    connect(progressTimer_, &QTimer::timeout, this, [this] {
        showFinishedModules();
        updateProgress();
    });
    // Between two slices of results the window handles its events.
    listing_ = new QTimer(this);
    listing_->setInterval(0);
    connect(listing_, &QTimer::timeout, this, [this] {
        listResults(false);
        showFinishedModules();
    });
    if (state_.tabs())
        connect(state_.tabs(), &QTabWidget::currentChanged, this, [this] {
            if (!state_.onSearchTab())
                endSearchNow();
        });
    if (state_.window())
        state_.window()->installEventFilter(this);
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &SearchTab::endSearchNow);

    connect(searchButton_, &QPushButton::clicked, this, &SearchTab::search);
    connect(foundTexts_, &QListWidget::itemSelectionChanged, this, &SearchTab::selectResult);
    // Go to acts on a press of its button only; the focus passing over it changes nothing.
    connect(goToButton_, &QPushButton::clicked, this, &SearchTab::goToSelectedEntry);
    connect(editButton_, &QPushButton::clicked, this, &SearchTab::editSelectedEntry);
}

bool SearchTab::isTicked(ui::Module module) const {
    return moduleBoxes_[static_cast<int>(module)]->isChecked();
}

void SearchTab::tickModule(ui::Module module) {
    moduleBoxes_[static_cast<int>(module)]->setChecked(true);
}

void SearchTab::selectMethod(store::SearchMethod method) {
    if (method == store::SearchMethod::Containing)
        matchContaining_->setChecked(true);
    if (method == store::SearchMethod::Specific)
        matchSpecific_->setChecked(true);
}

void SearchTab::clearResults() {
    // Clearing is no choice of the user: the location shown stays until a result is selected again.
    const QSignalBlocker blocker(foundTexts_);
    results_.clear();
    listed_ = 0;
    listing_->stop();
    foundTexts_->clear();
    locations_->clear();
    positions_->clear();
}

void SearchTab::search() {
    // A search that runs is stopped before the new one clears its results.
    endSearchNow();
    clearResults();
    const bool specific = matchSpecific_->isChecked();
    const bool containing = matchContaining_->isChecked();
    if (!specific && !containing)
        ui::msgBox(tr("You need to select a search method!"), ui::OkOnly, ui::kErrorTitle);
    if (!isTicked(ui::Module::Phone) && !isTicked(ui::Module::Calendar) && !isTicked(ui::Module::Journal)) {
        ui::msgBox(tr("You need to select a Kestrova 95 module to search!"), ui::OkOnly, ui::kErrorTitle);
        return;
    }
    const QString phrase = phrase_->text();
    const QString trimmed = ui::trimBlanks(phrase);
    if (trimmed.isEmpty()) {
        ui::msgBox(tr("You need to type in a search string!"), ui::OkOnly, ui::kErrorTitle);
        return;
    }
    // The workers read the file as it is committed: the moves store any pending edit first, so the
    // search reads what the user typed.
    std::vector<ui::Module> modules;
    std::vector<ModuleSearch> searches;
    if (specific) {
        const std::string exactPhrase = trimmed.toStdString();
        for (ui::Module module : ui::kModules) {
            if (!isTicked(module))
                continue;
            // The scan leaves the module on its last record.
            state_.source(module).moveLast();
            modules.push_back(module);
            searches.push_back(ModuleSearch::exact(ui::moduleInfo(module).table, exactPhrase));
        }
    }
    if (containing) {
        for (ui::Module module : ui::kModules)
            state_.source(module).moveFirst();
        for (ui::Module module : ui::kModules) {
            if (!isTicked(module))
                continue;
            modules.push_back(module);
            searches.push_back(ModuleSearch::containing(ui::moduleInfo(module).table, phrase));
        }
    }
    startRun(std::move(modules), std::move(searches), containing);
}

void SearchTab::startRun(std::vector<ui::Module> modules, std::vector<ModuleSearch> searches,
                         bool containing) {
    runIsContaining_ = containing;
    nextToShow_ = 0;
    runRecords_.reset();
    if (!state_.databaseUsable()) {
        runModules_.clear();
        endRun();
        return;
    }
    runModules_ = std::move(modules);
    // The results need their records' positions: their reading starts now, beside the search, rather
    // than after it.
    for (ui::Module module : runModules_)
        state_.source(module).positionsKnown();
    run_ =
        std::make_unique<SearchRun>(store::FileLayout::of(*state_.connection()), std::move(searches), [this] {
            // On a worker's thread: only the news crosses over.
            QMetaObject::invokeMethod(this, &SearchTab::showFinishedModules, Qt::QueuedConnection);
        });
    runClock_.start();
    escape_->setEnabled(true);
    progressTimer_->start();
    showFinishedModules();
}

void SearchTab::showFinishedModules() {
    if (!run_)
        return;
    while (nextToShow_ < runModules_.size() && run_->isDone(nextToShow_)) {
        // Positions come from the module's record source; while its worker reads them, waiting for
        // them here would stop the window, so the progress timer comes back later. A worker that could
        // not read them leaves them to this thread.
        if (state_.source(runModules_[nextToShow_]).positionsBeingRead())
            return;
        showOutcome(nextToShow_++);
        // One module's results a turn: the next module's follow with the next slice of the listing.
        if (!allListed())
            return;
    }
    if (nextToShow_ == runModules_.size() && allListed())
        endRun();
}

void SearchTab::showOutcome(std::size_t index) {
    const ui::Module module = runModules_[index];
    ModuleOutcome outcome = run_->take(index);
    appendResults(module, placeFound(std::move(outcome.found), positionsOf(module)));
}

void SearchTab::stopSearch() {
    if (!run_)
        return;
    run_->stop();
    // Every module is done now, with what it found; the progress timer shows the ones still waiting for
    // their positions.
    showFinishedModules();
}

void SearchTab::endSearchNow() {
    if (!run_)
        return;
    run_->stop();
    // What is shown keeps the document's order.
    while (nextToShow_ < runModules_.size())
        showOutcome(nextToShow_++);
    listResults(true);
    endRun();
}

void SearchTab::endRun() {
    run_.reset();
    runModules_.clear();
    progressTimer_->stop();
    escape_->setEnabled(false);
    if (progress_) {
        progress_->hide();
        stopButton_->hide();
    }
    page_->unsetCursor();
    busyShown_ = false;
    // The keyed search leaves every book on its first record.
    if (runIsContaining_)
        for (ui::Module module : ui::kModules)
            state_.source(module).moveFirst();
    runIsContaining_ = false;
    emit searchEnded();
}

void SearchTab::updateProgress() {
    if (!run_ || runClock_.elapsed() < kProgressDelayMs)
        return;
    if (!progress_) {
        QStatusBar* line = state_.window() ? state_.window()->statusBar() : nullptr;
        QWidget* parent = line ? static_cast<QWidget*>(line) : page_;
        progress_ = named(new QProgressBar(parent), "SearchProgress");
        progress_->setTextVisible(false);
        stopButton_ = named(new QPushButton(tr("S&top"), parent), "SearchStop");
        connect(stopButton_, &QPushButton::clicked, this, &SearchTab::stopSearch);
        progress_->hide();
        stopButton_->hide();
        if (line) {
            line->addPermanentWidget(progress_);
            line->addPermanentWidget(stopButton_);
        } else {
            progress_->setGeometry(0, page_->height() - 24, page_->width() / 2, 24);
            stopButton_->setGeometry(page_->width() / 2, page_->height() - 24, 80, 24);
        }
    }
    if (!runRecords_) {
        long total = 0;
        bool known = true;
        for (ui::Module module : runModules_) {
            const std::optional<long> count = state_.source(module).knownRecordCount();
            known = known && count.has_value();
            total += count.value_or(0);
        }
        if (known)
            runRecords_ = total;
    }
    if (runRecords_ && *runRecords_ > 0) {
        // Records added since the sources opened are read too; the bar stops at its end.
        const long total = std::min<long>(*runRecords_, INT_MAX);
        progress_->setRange(0, static_cast<int>(total));
        progress_->setValue(static_cast<int>(std::min(run_->recordsRead(), total)));
    } else {
        progress_->setRange(0, 0); // moving to and fro: how far is not known yet
    }
    if (!busyShown_) {
        busyShown_ = true;
        progress_->show();
        stopButton_->show();
        page_->setCursor(Qt::BusyCursor);
    }
}

bool SearchTab::eventFilter(QObject* watched, QEvent* event) {
    // The window's own close handling then writes what is pending without a search reading beside it.
    if (watched == state_.window() && event->type() == QEvent::Close)
        endSearchNow();
    return QObject::eventFilter(watched, event);
}

PositionOfRowid SearchTab::positionsOf(ui::Module module) {
    store::RecordSource& source = state_.source(module);
    return [&source](std::int64_t rowid) { return source.positionOfRowid(rowid); };
}

void SearchTab::appendResults(ui::Module module, const std::vector<Hit>& hits) {
    // Captions are read as a module's results are appended, once for each field.
    QHash<const SearchField*, QString> locationOf;
    results_.reserve(results_.size() + hits.size());
    for (const Hit& hit : hits) {
        auto known = locationOf.constFind(hit.field);
        if (known == locationOf.constEnd()) {
            QString location = shownLocation(*hit.field);
            if (const auto caption = hit.field->caption())
                location += state_.caption(*caption);
            known = locationOf.insert(hit.field, location);
        }
        results_.push_back({module, hit.position, *known, QString::fromStdString(hit.text)});
    }
    listResults(false);
}

void SearchTab::listResults(bool everything) {
    // Rows go in by a few hundred for as long as a slice takes less than a frame's time, so a small
    // search is listed at once.
    constexpr std::size_t kRowsAtOnce = 256;
    constexpr qint64 kSliceNs = 8'000'000;
    const std::size_t rowsAtOnce = rowsPerSlice_ > 0 ? rowsPerSlice_ : kRowsAtOnce;
    const bool timed = rowsPerSlice_ == 0;
    QElapsedTimer slice;
    slice.start();
    const QSignalBlocker blocker(foundTexts_);
    while (!allListed()) {
        const std::size_t end = std::min(results_.size(), listed_ + rowsAtOnce);
        QStringList texts, places, numbers;
        for (std::size_t i = listed_; i < end; ++i) {
            texts << results_[i].text;
            places << results_[i].location;
            numbers << QString::number(results_[i].position);
        }
        foundTexts_->addItems(texts);
        locations_->addItems(places);
        positions_->addItems(numbers);
        listed_ = end;
        if (!everything && (!timed || slice.nsecsElapsed() >= kSliceNs))
            break;
    }
    if (allListed())
        listing_->stop();
    else if (!listing_->isActive())
        listing_->start();
}

const SearchResult* SearchTab::selectedResult() const {
    const int row = selectedRow(foundTexts_);
    return row >= 0 && row < static_cast<int>(listed_) ? &results_[row] : nullptr;
}

void SearchTab::selectResult() {
    const int row = selectedRow(foundTexts_);
    selectRow(locations_, row);
    selectRow(positions_, row);
    const SearchResult* selected = selectedResult();
    location_->setText(selected ? selected->location : QString());
    shownModule_ = selected ? std::optional<ui::Module>(selected->module) : std::nullopt;
    if (!selected)
        return;
    goToButton_->setEnabled(true);
    editButton_->setEnabled(true);
}

void SearchTab::goToSelectedEntry() {
    endSearchNow();
    if (!shownModule_)
        return;
    const ui::Module module = *shownModule_;
    store::RecordSource& source = state_.source(module);
    source.moveFirst();
    if (const SearchResult* selected = selectedResult())
        source.setAbsolutePosition(selected->position);
    state_.setCurrentTab(ui::tabOf(module));
}

void SearchTab::editSelectedEntry() {
    // With no location shown (the selection was taken away) there is no record to edit, and nothing
    // changes; after a new search the location shown still leads to its module's current record.
    endSearchNow();
    if (!shownModule_)
        return;
    const ui::Module module = *shownModule_;
    if (const SearchResult* selected = selectedResult())
        state_.source(module).setAbsolutePosition(selected->position);
    state_.setCurrentTab(ui::tabOf(module));
    // The same edit mode as Entry, Edit: a later change of tab then stores the edit, and Save knows
    // the module.
    state_.beginEdit(module);
}

} // namespace search
