#pragma once

#include "search/SearchEngine.h"
#include "store/Settings.h"
#include "ui/MainState.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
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
class SearchTab : public QObject {
    Q_OBJECT
public:
    SearchTab(ui::MainState& state, QWidget* page);

    // Command1: checks the inputs, clears the results and runs the chosen method over the ticked modules.
    void search();
    // A result chosen in List1: shows its location and makes the two result commands available.
    void selectResult();
    // CommandSearchGoTo: shows the selected result's record on its module's tab.
    void goToSelectedEntry();
    // CommandSearchEdit: shows the selected result's record on its module's tab in edit mode.
    void editSelectedEntry();

    // The module boxes and method buttons as the settings set them: boxes are ticked, never cleared.
    void tickModule(ui::Module module);
    void selectMethod(store::SearchMethod method);

    const std::vector<SearchResult>& results() const { return results_; }

private:
    void build();
    void clearResults();
    bool isTicked(ui::Module module) const;
    void runExactScan(ui::Module module, const QString& trimmedPhrase);
    void runKeyedSearch(const QString& phrase);
    void appendResults(ui::Module module, const std::vector<Hit>& hits);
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
    std::vector<SearchResult> results_;
    // The module of the location Label32 shows; it stays while new results come, until the next choice.
    std::optional<ui::Module> shownModule_;
};

} // namespace search
