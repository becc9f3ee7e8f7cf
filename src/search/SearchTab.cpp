#include "search/SearchTab.h"

#include "ui/BoundFields.h"
#include "ui/Toolkit.h"
#include "ui/Twips.h"

#include <QGroupBox>
#include <QHash>
#include <QSignalBlocker>
#include <QTabWidget>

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

void SearchTab::build() {
    auto onPage = [this](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(ui::tabPageRect(state_.tabs(), left, top, width, height, page_));
    };
    auto pagePoint = [this](int left, int top) {
        return ui::tabPageRect(state_.tabs(), left, top, 0, 0, page_).topLeft();
    };
    auto framePoint = [this](int left, int top) {
        return QPoint(ui::twipsToPixels(left, page_), ui::twipsToPixels(top, page_));
    };

    auto* results = named(new QGroupBox(page_), "Frame2");
    onPage(results, 720, 600, 2415, 1455);
    goToButton_ = commandButton(results, "CommandSearchGoTo", QStringLiteral("&Go to Selected Entry"));
    ui::placeTwips(goToButton_, 180, 300, 2055, 375);
    editButton_ = commandButton(results, "CommandSearchEdit", QStringLiteral("&Edit Selected Entry"));
    ui::placeTwips(editButton_, 180, 780, 2055, 375);
    goToButton_->setEnabled(false);
    editButton_->setEnabled(false);

    auto* options = named(new QGroupBox(QStringLiteral("Search Options"), page_), "Frame1");
    onPage(options, 3300, 600, 5475, 2415);
    auto* modulesLabel =
        named(new QLabel(QStringLiteral("Choose Which Kestrova 95 Modules You Wish to Search:"), options),
              "Label30");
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
        auto* check = named(new QCheckBox(ui::moduleInfo(box.module).tabCaption, options), box.name);
        ui::placeTwips(check, 180, box.top, box.width, 195);
        moduleBoxes_[static_cast<int>(box.module)] = check;
    }
    // Both method buttons share the frame, so they form one group.
    matchSpecific_ = named(new QRadioButton(QStringLiteral("Match Specific"), options), "Option2");
    ui::placeTwips(matchSpecific_, 2160, 1020, 1455, 195);
    matchContaining_ = named(new QRadioButton(QStringLiteral("Match Containing"), options), "Option1");
    ui::placeTwips(matchContaining_, 2160, 1260, 1695, 195);
    textLabel(options, "Label31", QStringLiteral("Search Phrase:"), framePoint(180, 1920));
    phrase_ = named(new QLineEdit(options), "textsearch");
    phrase_->setMaxLength(100);
    ui::keepWholeCharacters(phrase_);
    ui::placeTwips(phrase_, 1440, 1920, 3855, 285);
    searchButton_ = commandButton(options, "Command1", QStringLiteral("&Search"));
    ui::placeTwips(searchButton_, 3960, 1380, 1335, 375);

    textLabel(page_, "Label27", QStringLiteral("Text Found:"), pagePoint(720, 3180));
    foundTexts_ = named(new QListWidget(page_), "List1");
    // One line per result, as in any list box; measuring every item's own height was a quarter of a
    // large search's time.
    foundTexts_->setUniformItemSizes(true);
    onPage(foundTexts_, 720, 3420, 3735, 2010);
    onPage(named(new QLabel(QStringLiteral("Location of Selected Record:"), page_), "Label28"), 4740, 3240,
           2235, 195);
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
    foundTexts_->clear();
    locations_->clear();
    positions_->clear();
}

void SearchTab::search() {
    clearResults();
    const bool specific = matchSpecific_->isChecked();
    const bool containing = matchContaining_->isChecked();
    if (!specific && !containing)
        ui::msgBox(QStringLiteral("You need to select a search method!"), ui::OkOnly, ui::kErrorTitle);
    if (!isTicked(ui::Module::Phone) && !isTicked(ui::Module::Calendar) && !isTicked(ui::Module::Journal)) {
        ui::msgBox(QStringLiteral("You need to select a Kestrova 95 module to search!"), ui::OkOnly,
                   ui::kErrorTitle);
        return;
    }
    const QString phrase = phrase_->text();
    const QString trimmed = ui::trimBlanks(phrase);
    if (trimmed.isEmpty()) {
        ui::msgBox(QStringLiteral("You need to type in a search string!"), ui::OkOnly, ui::kErrorTitle);
        return;
    }
    if (specific) {
        for (ui::Module module : ui::kModules)
            if (isTicked(module))
                runExactScan(module, trimmed);
    }
    if (containing)
        runKeyedSearch(phrase);
}

PositionOfRowid SearchTab::positionsOf(ui::Module module) {
    store::RecordSource& source = state_.source(module);
    return [&source](std::int64_t rowid) { return source.positionOfRowid(rowid); };
}

void SearchTab::runExactScan(ui::Module module, const QString& trimmedPhrase) {
    store::RecordSource& source = state_.source(module);
    // The scan leaves the module on its last record; moving there first also stores a pending edit, so
    // the scan reads what the user typed.
    source.moveLast();
    if (!state_.connection())
        return;
    const QByteArray phrase = trimmedPhrase.toUtf8();
    appendResults(module,
                  scanExact(*state_.connection(), ui::moduleInfo(module).table,
                            std::string_view(phrase.constData(), static_cast<std::size_t>(phrase.size())),
                            positionsOf(module)));
}

void SearchTab::runKeyedSearch(const QString& phrase) {
    // Moving first stores any pending edit, so the search reads what the user typed.
    for (ui::Module module : ui::kModules)
        state_.source(module).moveFirst();
    if (state_.connection()) {
        for (ui::Module module : ui::kModules)
            if (isTicked(module))
                appendResults(module, searchContaining(*state_.connection(), ui::moduleInfo(module).table,
                                                       phrase, positionsOf(module)));
    }
    for (ui::Module module : ui::kModules)
        state_.source(module).moveFirst();
}

void SearchTab::appendResults(ui::Module module, const std::vector<Hit>& hits) {
    QStringList texts, places, numbers;
    // Captions are read as the results are appended; they cannot change while the search runs.
    QHash<const SearchField*, QString> locationOf;
    results_.reserve(results_.size() + hits.size());
    for (const Hit& hit : hits) {
        auto known = locationOf.constFind(hit.field);
        if (known == locationOf.constEnd()) {
            QString location = hit.field->location;
            if (hit.field->caption)
                location += state_.caption(*hit.field->caption);
            known = locationOf.insert(hit.field, location);
        }
        results_.push_back({module, hit.position, *known, QString::fromStdString(hit.text)});
        texts << results_.back().text;
        places << *known;
        numbers << QString::number(hit.position);
    }
    const QSignalBlocker blocker(foundTexts_);
    foundTexts_->addItems(texts);
    locations_->addItems(places);
    positions_->addItems(numbers);
}

const SearchResult* SearchTab::selectedResult() const {
    const int row = selectedRow(foundTexts_);
    return row >= 0 && row < static_cast<int>(results_.size()) ? &results_[row] : nullptr;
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
