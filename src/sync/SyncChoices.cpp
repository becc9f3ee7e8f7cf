/*
 * Converts sync choices between a set and a map keyed by table, which the program uses, and the
 * stored row, which holds the modules as one comma-separated text and the collections by position.
 * Both directions go through kModules, so they agree on names and slots.
 */
#include "sync/SyncChoices.h"

#include "store/SyncState.h"

#include <sstream>

namespace davsync {
namespace {

// A module's index here is its slot in the stored row's collections, so reordering would hand
// stored paths to other modules.
constexpr store::Table kModules[] = {store::Table::Phone, store::Table::Planner, store::Table::Journal};

// Phone and Journal give two names with one comma between; an empty set gives an empty text.
std::string modulesText(const std::set<store::Table>& modules) {
    std::string text;
    for (const store::Table table : kModules)
        if (modules.count(table))
            text += (text.empty() ? "" : ",") + std::string(store::tableName(table));
    return text;
}

// Names that match no table are dropped. An empty text gives an empty set, not the default of
// three modules.
std::set<store::Table> modulesFrom(const std::string& text) {
    std::set<store::Table> modules;
    std::istringstream names(text);
    for (std::string name; std::getline(names, name, ',');)
        for (const store::Table table : kModules)
            if (name == store::tableName(table))
                modules.insert(table);
    return modules;
}

} // namespace

SyncChoices readSyncChoices(store::Connection& connection) {
    const std::optional<store::SyncChoiceRow> row = store::readSyncChoice(connection);
    if (!row)
        return {};
    SyncChoices choices;
    choices.serverUrl = row->serverUrl;
    choices.userName = row->userName;
    choices.modules = modulesFrom(row->modules);
    for (std::size_t module = 0; module < std::size(kModules); ++module)
        if (!row->collections[module].empty())
            choices.collections[kModules[module]] = row->collections[module];
    // A negative interval counts as no timer: -5 becomes 0.
    choices.everyMinutes = std::max(0, row->everyMinutes);
    choices.atStartAndEnd = row->atStartAndEnd;
    return choices;
}

std::string writeSyncChoices(store::Connection& connection, const SyncChoices& choices) {
    store::SyncChoiceRow row{choices.serverUrl,
                             choices.userName,
                             modulesText(choices.modules),
                             {},
                             std::max(0, choices.everyMinutes),
                             choices.atStartAndEnd};
    for (std::size_t module = 0; module < std::size(kModules); ++module)
        if (const auto chosen = choices.collections.find(kModules[module]);
            chosen != choices.collections.end())
            row.collections[module] = chosen->second;
    try {
        store::SyncWrite step(connection);
        step.setChoice(row);
        step.commit();
        return {};
    } catch (const std::exception& failure) {
        return failure.what();
    }
}

} // namespace davsync
