#pragma once

#include "store/Database.h"
#include "store/Fields.h"
#include "store/Schema.h"

#include <array>
#include <optional>
#include <string>

namespace store {

// The search method the Search tab starts with.
enum class SearchMethod { None, Containing, Specific };

// What Remove does before it removes a record.
enum class RemovalConfirmation { Ask, DontAsk };

// The settings of the one Config record, as typed values. The texts stay as stored, so a text the
// organizer did not write itself survives until the user changes that setting; the readers below
// interpret them (blanks trimmed, letter case counting).
struct Settings {
    // Each module's startup flag ("true" / "false"), its search flag ("true" / "false"), the search
    // method ("true1" containing, "true2" specific), the removal rule ("yes" / "no") and the four captions.
    std::array<std::string, 3> startup;
    std::array<std::string, 3> searched;
    std::string method;
    std::string deleteConfirm;
    // CustomPhT, CustomPhB, CustomCal, CustomJour.
    std::array<std::string, 4> captions;

    // Whether the module's startup flag is "true"; several may be.
    bool opensOn(Table module) const;
    // Whether the module's search box starts ticked.
    bool searches(Table module) const;
    SearchMethod searchMethod() const;
    RemovalConfirmation removalConfirmation() const;

    // Writers keep to the texts the organizer writes.
    void setStartupModule(Table module); // one "true", two "false"
    void setSearched(Table module, bool searched);
    void setSearchMethod(SearchMethod method);
    void setConfirmRemoval(bool ask);

    bool operator==(const Settings&) const = default;
};

// Trims blanks (spaces only) from both ends, as settings are compared.
std::string trimBlanks(std::string_view text);

// The Config record's settings; none when the table holds no record or cannot be read.
std::optional<Settings> readSettings(Connection& connection);

// What became of a settings write: no problem when the settings are in the file (or nothing needed
// writing), else the reason, as a sentence for the user that names the file.
struct SettingsWrite {
    std::string problem;
    bool written() const { return problem.empty(); }
    explicit operator bool() const { return written(); }
};

// Writes the fields whose text differs from the stored record, in one transaction. A table with no
// record (only files of other programs are so) reads as one whose texts are all empty, and gets one
// when any setting is not empty.
SettingsWrite writeSettings(Connection& connection, const Settings& settings);

} // namespace store
