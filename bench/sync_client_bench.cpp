// Listing and fetching an address book of 1,000 cards on a Radicale started for the run: the
// complete listing by sync-collection and by PROPFIND, an incremental listing with nothing changed, the
// fetch of every card in batches of 100, and one etag-guarded write; beside a plain GET of one card, the
// floor of one round trip.
#include "support/OtherClient.h"
#include "support/RadicaleServer.h"
#include "sync/DavClient.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>

namespace {

using namespace davsync;

const std::string password = "bench-password";

// paths[i] is the resource of card(i), in the order written, so its size is the number of cards
// the listings and fetches must give back.
struct Book {
    std::string user;
    CollectionInfo info;
    std::vector<std::string> paths;
};

// The server starts on the first call, from whichever benchmark runs first, and that one instance
// then serves every benchmark until the program exits.
testing_support::RadicaleServer& server() {
    static testing_support::RadicaleServer running;
    return running;
}

ServerAddress address(const std::string& user) {
    return {server().url(), user, password};
}

// The number goes into the UID, names, phone and mail address, so different numbers give different
// cards: card(7) has UID card-7 and the name "Person 7". Changing only the name alters the content
// and keeps the UID.
std::string card(int i, const std::string& name = "Person") {
    const std::string n = std::to_string(i);
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-" + n + "\r\nFN:" + name + " " + n + "\r\nN:" + n +
           ";Person;;;\r\nTEL;TYPE=CELL:+1 555 01" + n + "\r\nEMAIL:person" + n +
           "@example.org\r\nNOTE:A note of some length for a card that a real user would "
           "keep.\r\nEND:VCARD\r\n";
}

// One user and address book per size, filled once for the run.
const Book& book(int cards) {
    // Callers hold references into this map while later sizes are added; std::map never moves its
    // elements, so those references stay valid.
    static std::map<int, Book> books;
    auto [at, made] = books.try_emplace(cards);
    // Only the first request for a size uploads its cards. The benchmarks call book() ahead of
    // their loops, which keeps this work out of the measured time.
    if (made) {
        Book& filled = at->second;
        filled.user = server().addUser(password);
        DavClient client(address(filled.user));
        filled.info = client.createAddressBook("/" + filled.user + "/", "book", "Book");
        const auto collection = client.open(filled.info);
        for (int i = 0; i < cards; ++i) {
            filled.paths.push_back(filled.info.path + "card-" + std::to_string(i) + ".vcf");
            collection->put(filled.paths.back(), card(i), "");
        }
    }
    return at->second;
}

void completeListing(benchmark::State& state, bool bySync) {
    const Book& filled = book(static_cast<int>(state.range(0)));
    DavClient client(address(filled.user));
    // The flag is set on a copy because the book is shared by the other benchmarks, which open it
    // with the value the server setup gave.
    CollectionInfo info = filled.info;
    info.syncCollection = bySync;
    const auto collection = client.open(info);
    for (auto _ : state) {
        // The empty token asks for everything. The result is compared with the paths recorded at
        // filling, so this must run before BM_PutWithEtag, which adds cards to the same 1,000-card
        // book without recording them; registration order sees to that.
        const RemoteListing listing = collection->changesSince("");
        if (listing.changed.size() != filled.paths.size())
            state.SkipWithError("the listing is not whole");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ListAllBySyncCollection(benchmark::State& state) {
    completeListing(state, true);
}
BENCHMARK(BM_ListAllBySyncCollection)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ListAllByPropfind(benchmark::State& state) {
    completeListing(state, false);
}
BENCHMARK(BM_ListAllByPropfind)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ListNothingChanged(benchmark::State& state) {
    const Book& filled = book(static_cast<int>(state.range(0)));
    DavClient client(address(filled.user));
    const auto collection = client.open(filled.info);
    // One untimed complete listing supplies the token. Each iteration then sends this same token,
    // and nothing is written meanwhile, so every pass asks the same question.
    const std::string token = collection->changesSince("").syncToken;
    for (auto _ : state)
        benchmark::DoNotOptimize(collection->changesSince(token));
}
BENCHMARK(BM_ListNothingChanged)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_FetchEveryCard(benchmark::State& state) {
    const Book& filled = book(static_cast<int>(state.range(0)));
    DavClient client(address(filled.user));
    const auto collection = client.open(filled.info);
    for (auto _ : state) {
        std::vector<std::string> skipped;
        if (collection->fetch(filled.paths, skipped).size() != filled.paths.size())
            state.SkipWithError("a card is missing");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FetchEveryCard)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PutWithEtag(benchmark::State& state) {
    const Book& filled = book(1000);
    DavClient client(address(filled.user));
    const auto collection = client.open(filled.info);
    // Google Benchmark calls this more than once: each call writes a card of its own.
    static int calls = 0;
    const std::string path = filled.info.path + "written-" + std::to_string(++calls) + ".vcf";
    // Negative numbers keep the UIDs apart from the book's own 0 to 999: the first call writes
    // written-1.vcf with UID card--1.
    const int number = -calls;
    std::string etag = collection->put(path, card(number), "").etag;
    int round = 0;
    for (auto _ : state) {
        // The name alternates so that successive timed writes differ: round 0 sends "Person", as
        // the untimed write did, round 1 "Someone", round 2 "Person" again.
        const PutOutcome outcome =
            collection->put(path, card(number, round++ % 2 ? "Someone" : "Person"), etag);
        if (!outcome.stored)
            state.SkipWithError("the write was refused");
        // Each write changes the card, so the next one has to carry the etag this one returned; an
        // older etag would no longer match.
        etag = outcome.etag;
    }
}
BENCHMARK(BM_PutWithEtag)->Unit(benchmark::kMillisecond);

void BM_PlainGetOfOneCard(benchmark::State& state) {
    const Book& filled = book(1000);
    const testing_support::OtherClient other(server().url(), filled.user, password);
    for (auto _ : state)
        benchmark::DoNotOptimize(other.get(filled.paths.front()));
}
BENCHMARK(BM_PlainGetOfOneCard)->Unit(benchmark::kMillisecond);

} // namespace
