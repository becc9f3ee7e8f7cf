#pragma once

#include "ui/MainState.h"

namespace editing {

// The Entry menu's commands on the module Text23 names: Edit, New, Save, Cancel and Remove.
class EntryCommands {
public:
    explicit EntryCommands(ui::MainState& state) : state_(state) {}

    void edit();
    void addNew();
    void save();
    void cancel();
    void remove();

    // Whether a module holds an entry whose record another program removed and that the user chose
    // to keep on screen rather than add: the window must not go while it does.
    bool keepsEntryOfRemovedRecord() const;

private:
    ui::MainState& state_;
};

} // namespace editing
