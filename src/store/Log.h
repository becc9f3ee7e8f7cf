#pragma once

#include <string_view>

namespace store {

// A failure the program works around without a message (a read that falls back, a cleanup that did not
// happen) is still noted, so that a user's report can say what happened. The store writes no log of its
// own: the program installs where the lines go, and until it does they go nowhere. Safe from any thread.
using FailureSink = void (*)(std::string_view line);
void setFailureSink(FailureSink sink);

// Notes "what" as one line.
void logFailure(std::string_view what);
// Notes "what: " and the reason of the exception being handled; only inside a catch block.
void logCaughtFailure(std::string_view what);

} // namespace store
