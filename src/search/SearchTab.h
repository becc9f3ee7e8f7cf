#pragma once

#include "search/SearchEngine.h"
#include "search/SearchRun.h"
#include "store/Settings.h"
#include "ui/MainState.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

namespace search {

// One line of the results: where the text was found and the text itself.
struct SearchResult {
    ui::Module module;
    long position;    // the record's 0-based position in the module's record source
    QString location; // e.g. "Phone/Address Book - First Name"
    QString text;
};

// The Search tab: builds its controls on the tab's page and runs the Search command, the two matching
// methods, the result lists and the way back to a found record.
//
// The search reads the file on worker threads (one per module, each on its own read-only connection), so
// the window keeps painting. Results are shown in their order as the modules finish. A search that takes
// longer than a moment shows a progress bar and a Stop button on the main window's status line; Stop or
// Esc stops it, keeping the results found so far. A new search, leaving the tab, Go to, Edit and closing
// the window stop a running search first.
class SearchTab : public QObject {
    Q_OBJECT
public:
    SearchTab(ui::MainState& state, QWidget* page);
    // Stops a running search and waits for its workers.
    ~SearchTab() override;

    // Command1: checks the inputs, clears the results and starts the chosen method over the ticked
    // modules, after moving the books as the method does, which stores any pending edit first.
    void search();
    bool isSearching() const { return run_ != nullptr; }
    // Stop and Esc: the workers are stopped and waited for, and the results found so far are shown in
    // their order. A module whose record positions are still being read shows its results when they
    // arrive, so the window never waits for them; the search ends then. Nothing when none runs.
    void stopSearch();
    // Stops a running search and ends it before returning: as stopSearch, but waiting for the positions
    // still being read. For what goes on at once: a new search, Go to, Edit, leaving the tab, closing.
    void endSearchNow();
    // A result chosen in List1: shows its location and makes the two result commands available.
    void selectResult();
    // CommandSearchGoTo: shows the selected result's record on its module's tab.
    void goToSelectedEntry();
    // CommandSearchEdit: shows the selected result's record on its module's tab in edit mode.
    void editSelectedEntry();

    // The module boxes and method buttons as the settings set them: boxes are ticked, never cleared.
    void tickModule(ui::Module module);
    void selectMethod(store::SearchMethod method);

    // Every result found so far, also those the lists do not show yet.
    const std::vector<SearchResult>& results() const { return results_; }
    // Results are listed in slices of what fits in a few milliseconds; a positive rows makes every slice
    // that many rows instead (for watching the slices).
    void setRowsPerSlice(std::size_t rows) { rowsPerSlice_ = rows; }

    // How long a search runs before the progress bar and the Stop button show.
    static constexpr int kProgressDelayMs = 200;

signals:
    // A search ended, completed or stopped; its results are all shown.
    void searchEnded();

private:
    void build();
    void clearResults();
    bool isTicked(ui::Module module) const;
    void startRun(std::vector<ui::Module> modules, std::vector<ModuleSearch> searches, bool containing);
    // Shows, in order, the outcomes of the modules that are done whose positions are known; ends the
    // search when all are shown.
    void showFinishedModules();
    void showOutcome(std::size_t index);
    void endRun();
    void updateProgress();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void appendResults(ui::Module module, const std::vector<Hit>& hits);
    // Puts the next results into the lists, for a few milliseconds at most (all of them when
    // everything is true), so tens of thousands of results never hold the window at once.
    void listResults(bool everything);
    bool allListed() const { return listed_ == results_.size(); }
    PositionOfRowid positionsOf(ui::Module module);
    // The selected result; none when no found text is selected.
    const SearchResult* selectedResult() const;

    ui::MainState& state_;
    QWidget* page_;
    QCheckBox* moduleBoxes_[3] = {};
    QRadioButton* matchSpecific_ = nullptr;
    QRadioButton* matchContaining_ = nullptr;
    QLineEdit* phrase_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QPushButton* goToButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QListWidget* foundTexts_ = nullptr;
    QListWidget* locations_ = nullptr;
    QListWidget* positions_ = nullptr;
    QLabel* location_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* stopButton_ = nullptr;
    QShortcut* escape_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    bool busyShown_ = false; // the progress bar, Stop and the busy cursor are shown
    std::vector<SearchResult> results_;
    // How many of results_ the lists show; the rest follow in slices, in order, while the search
    // counts as running.
    std::size_t listed_ = 0;
    std::size_t rowsPerSlice_ = 0;
    QTimer* listing_ = nullptr;

    // The running search: the module of each of its searches, in the order the results are shown.
    std::unique_ptr<SearchRun> run_;
    std::vector<ui::Module> runModules_;
    std::size_t nextToShow_ = 0;
    bool runIsContaining_ = false;
    std::optional<long> runRecords_; // the records the run will read, when known
    QElapsedTimer runClock_;
    // The module of the location Label32 shows; it stays while new results come, until the next choice.
    std::optional<ui::Module> shownModule_;
};

} // namespace search
