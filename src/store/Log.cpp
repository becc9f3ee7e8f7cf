/*
 * Hands failure lines to one sink held in an atomic pointer, so it can be replaced while other
 * threads log; while it is null, lines are dropped.
 */
#include "store/Log.h"

#include <atomic>
#include <exception>
#include <string>

namespace store {
namespace {

std::atomic<FailureSink> installedSink{nullptr};

} // namespace

void setFailureSink(FailureSink sink) {
    installedSink.store(sink);
}

void logFailure(std::string_view what) {
    if (const FailureSink sink = installedSink.load())
        sink(what);
}

void logCaughtFailure(std::string_view what) {
    if (!installedSink.load())
        return;
    std::string line(what);
    // Throwing again is how the handled exception's type is learned; with none being handled, it
    // would end the program.
    try {
        throw;
    } catch (const std::exception& failure) {
        line += ": ";
        line += failure.what();
    } catch (...) {
        line += ": an exception of an unknown type";
    }
    logFailure(line);
}

} // namespace store
