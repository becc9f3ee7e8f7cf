#pragma once

#include "store/Schema.h"

#include <functional>
#include <optional>
#include <string>

namespace davsync {

// How far a sync has come, told from the thread the sync runs on.
struct SyncProgress {
    std::optional<store::Table> module; // none: work for the whole account (finding the collections)
    std::string step;                   // what it does now, for a person ("Sending changes")
    long done = 0;
    long total = 0; // 0: how much there is to do is not known
};

// Called on the sync's own thread; it must only hand the news on.
using ProgressListener = std::function<void(const SyncProgress&)>;

} // namespace davsync
