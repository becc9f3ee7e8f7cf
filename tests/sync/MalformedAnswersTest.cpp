/*
 * Drives DavClient against a scripted local server and checks which fault a bad answer ends in,
 * how many requests went out, and that the failure text leaves the password out. Small string
 * helpers build multistatus bodies, listingAnswer wraps them as 207 answers, and StandInServer
 * plays them back in order. A table of cases holds one script per row; the single tests after it
 * cover repeated tries, oversized items, batch splitting, refusals made before sending, and
 * stopping a blocked request. Each server is built before its client, because the port in the URL
 * is known once it listens.
 */
#include "sync/DavClient.h"
#include "sync/Failures.h"
#include "sync/StandInServer.h"

#include <gtest/gtest.h>
#include <stop_token>
#include <thread>

using namespace davsync;

namespace {

// The row ServerErrorAfterThreeTries counts on the three tries set here, as it expects three
// requests. The first pause of one millisecond keeps the rows that try again short.
const HttpSettings quick{.tries = 3, .firstPause = std::chrono::milliseconds(1)};

// The prolog goes between the XML declaration and the root element, the place where a DOCTYPE may
// stand; the ExternalEntity row uses that. The prefixes d and card are declared on this root, so
// the fragments from member and cardResponse need this wrapper around them.
std::string multistatus(const std::string& responses, const std::string& prolog = {}) {
    return "<?xml version=\"1.0\"?>" + prolog + "<d:multistatus xmlns:d=\"DAV:\" " +
           "xmlns:card=\"urn:ietf:params:xml:ns:carddav\">" + responses + "</d:multistatus>";
}

// The href and the etag are inserted without escaping, so a row can pass character or entity
// references: "&#13;&#10;" reaches the XML parser as written and stands for a real line break. The
// etag argument brings its own quotes, since they are part of an etag.
std::string member(const std::string& href, const std::string& etag = "\"1\"") {
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>" + etag +
           "</d:getetag></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
}

// Like member, but with the card's text beside the etag, as a fetch needs it. The text is not
// escaped either, so it must hold no "<" or "&" unless the XML is meant to break.
std::string cardResponse(const std::string& href, const std::string& text) {
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>\"1\"</d:getetag>" +
           "<card:address-data>" + text +
           "</card:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status>" + "</d:propstat></d:response>";
}

// The header line carries its own CR LF because httpAnswer puts extra headers directly before the
// blank line that ends them.
std::string listingAnswer(const std::string& body) {
    return httpAnswer(207, body, "Content-Type: application/xml\r\n");
}

// Opening this described collection sends no request, so the counts in the tests cover just the
// call under test. Hrefs in the answers are held against its path: "/u/other/b.vcf" lies outside
// it.
const CollectionInfo book{.path = "/u/book/", .kind = CollectionKind::AddressBook, .syncCollection = true};
// Sized so the tests can pass either limit on its own: a card of 500 characters is over the item
// limit but well within the answer limit of 1 MiB, while 2 MiB of padding is over the answer
// limit.
const CollectionLimits smallLimits{.itemLimit = 100, .answerLimit = 1u << 20};

enum class Call { List, Fetch, Put, Discover };

// Runs the operation a row names and drops its result, since the rows look at the failure alone.
// Discover works on the client and the other three on the collection, which is why both are passed
// in.
void perform(Call call, RemoteCollection& collection, DavClient& client) {
    std::vector<std::string> skipped;
    switch (call) {
    case Call::List:
        collection.changesSince("");
        break;
    case Call::Fetch:
        collection.fetch({"/u/book/a.vcf", "/u/book/b.vcf"}, skipped);
        break;
    case Call::Put:
        collection.put("/u/book/a.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\n", "");
        break;
    case Call::Discover:
        client.discover();
        break;
    }
}

struct Malformed {
    std::string name;
    // One entry is enough for a row with repeated tries, because the last answer is given again: a
    // single 503 serves all three requests.
    std::vector<std::string> answers;
    Call call;
    Fault fault;
    std::size_t requests; // how many the client sent before it gave up
};

class MalformedAnswers : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedAnswers, AreRefusedWithTheirFaultAndNoPassword) {
    const Malformed& each = GetParam();
    StandInServer server(each.answers);
    DavClient client({server.url(), "someone", testPassword}, {}, quick);
    const auto collection = client.open(book, smallLimits);

    // If the call succeeds, failureOf records a test failure and returns Fault::Stopped. No row
    // expects that fault, so the comparison below fails as well.
    const RemoteFailure failure = failureOf([&] { perform(each.call, *collection, client); });
    EXPECT_EQ(failure.fault(), each.fault) << failure.what();
    EXPECT_NE(std::string(failure.what()).find("127.0.0.1"), std::string::npos) << failure.what();
    EXPECT_EQ(std::string(failure.what()).find(testPassword), std::string::npos);
    // The count tells a refusal from a repeated try: 1 means the client gave up on the first
    // answer, 3 that it used up its tries or, for Discover, went on to ask elsewhere on this
    // server.
    EXPECT_EQ(server.requests().size(), each.requests);
}

// Where it matters, a row is acceptable but for one thing. OverTheSizeLimit is valid XML with a
// good member behind 2 MiB of spaces, so its size is what gets it refused.
// HrefOutsideTheCollection puts a good member before the bad one: a single bad href refuses the
// whole listing. The 503 on a listing is asked three times, while the 500 on a write is met once
// and not sent again.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedAnswers,
    testing::Values(
        Malformed{
            "BrokenXml",
            {listingAnswer("<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>")},
            Call::List,
            Fault::BadAnswer,
            1},
        Malformed{"ExternalEntity",
                  {listingAnswer(
                      multistatus(member("/u/book/&xxe;.vcf"),
                                  "<!DOCTYPE d:multistatus [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"))},
                  Call::List,
                  Fault::BadAnswer,
                  1},
        Malformed{"NotAMultistatus",
                  {listingAnswer("<html><body>Welcome</body></html>")},
                  Call::List,
                  Fault::BadAnswer,
                  1},
        Malformed{"OverTheSizeLimit",
                  {listingAnswer(multistatus(std::string(2u << 20, ' ') + member("/u/book/a.vcf")))},
                  Call::List,
                  Fault::BadAnswer,
                  1},
        Malformed{"HrefOutsideTheCollection",
                  {listingAnswer(multistatus(member("/u/book/a.vcf") + member("/u/other/b.vcf")))},
                  Call::List,
                  Fault::BadAnswer,
                  1},
        Malformed{"HrefClimbingOutOfTheCollection",
                  {listingAnswer(multistatus(member("/u/book/../other/b.vcf")))},
                  Call::List,
                  Fault::BadAnswer,
                  1},
        Malformed{"HrefOnAnotherHost",
                  {listingAnswer(multistatus(member("https://elsewhere.example/u/book/a.vcf")))},
                  Call::List,
                  Fault::BadAnswer,
                  1},
        Malformed{"FetchedHrefOnAnotherHost",
                  {listingAnswer(multistatus(cardResponse("http://elsewhere.example/u/book/a.vcf", "x")))},
                  Call::Fetch,
                  Fault::BadAnswer,
                  1},
        Malformed{"EtagWithALineBreak",
                  {listingAnswer(multistatus(member("/u/book/a.vcf", "\"1\"&#13;&#10;X-Injected: 1")))},
                  Call::List,
                  Fault::BadAnswer,
                  1},
        Malformed{"ServerFullOnWrite", {httpAnswer(507)}, Call::Put, Fault::ServerFull, 1},
        Malformed{"ForbiddenWrite", {httpAnswer(403)}, Call::Put, Fault::Forbidden, 1},
        Malformed{"WrongLogin", {httpAnswer(401)}, Call::List, Fault::WrongLogin, 1},
        Malformed{"ServerErrorAfterThreeTries", {httpAnswer(503)}, Call::List, Fault::ServerError, 3},
        Malformed{"WriteNotRepeatedAfterAServerError", {httpAnswer(500)}, Call::Put, Fault::ServerError, 1},
        // A redirect to another server is not followed: the client goes on asking this one.
        Malformed{"WellKnownRedirectElsewhere",
                  {httpAnswer(301, {}, "Location: https://elsewhere.example/\r\n"), httpAnswer(404)},
                  Call::Discover,
                  Fault::BadAnswer,
                  3}),
    [](const auto& info) { return info.param.name; });

// The 503 uses up the first of three tries and the listing answers the second, so exactly two
// requests arrive. The etag must come back with its quotes.
TEST(StandInAnswers, AServerErrorIsTriedAgainUntilItAnswers) {
    StandInServer server({httpAnswer(503), listingAnswer(multistatus(member("/u/book/a.vcf", "\"7\"")))});
    DavClient client({server.url(), "someone", testPassword}, {}, quick);
    const RemoteListing listing = client.open(book)->changesSince("");
    ASSERT_EQ(listing.changed.size(), 1u);
    EXPECT_EQ(listing.changed[0].href, "/u/book/a.vcf");
    EXPECT_EQ(listing.changed[0].etag, "\"7\"");
    EXPECT_EQ(server.requests().size(), 2u);
}

// With an item limit of 100, the 27-character card is kept and the 500-character one is named in
// skipped by its href. Nothing is thrown for it, and the answer as a whole is too small to cause a
// split.
TEST(StandInAnswers, FetchSkipsItemsOverTheLimitAndKeepsTheRest) {
    StandInServer server(
        {listingAnswer(multistatus(cardResponse("/u/book/a.vcf", "BEGIN:VCARD small END:VCARD") +
                                   cardResponse("/u/book/b.vcf", std::string(500, 'x'))))});
    DavClient client({server.url(), "someone", testPassword}, {}, quick);
    std::vector<std::string> skipped;
    const auto items = client.open(book, smallLimits)->fetch({"/u/book/a.vcf", "/u/book/b.vcf"}, skipped);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].href, "/u/book/a.vcf");
    EXPECT_EQ(items[0].text, "BEGIN:VCARD small END:VCARD");
    EXPECT_EQ(skipped, std::vector<std::string>{"/u/book/b.vcf"});
}

// An answer too large for a batch is asked for again in halves, down to the one item that is too large.
TEST(StandInAnswers, AnAnswerTooLargeForABatchIsSplitUntilTheLargeItemStandsAlone) {
    // Its 2 MiB exceed the 1 MiB answer limit, so the client cannot take this answer, whether it
    // asked for two items or one.
    const std::string huge =
        listingAnswer(multistatus(cardResponse("/u/book/b.vcf", std::string(2u << 20, 'x'))));
    // The script follows the split: both hrefs get the huge answer, then a.vcf alone gets its
    // card, then b.vcf alone gets the huge answer again and is skipped. It relies on the first
    // half being asked for first.
    StandInServer server({huge, listingAnswer(multistatus(cardResponse("/u/book/a.vcf", "card a"))), huge});
    DavClient client({server.url(), "someone", testPassword}, {}, quick);
    std::vector<std::string> skipped;
    const auto items = client.open(book, smallLimits)->fetch({"/u/book/a.vcf", "/u/book/b.vcf"}, skipped);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].href, "/u/book/a.vcf");
    EXPECT_EQ(skipped, std::vector<std::string>{"/u/book/b.vcf"});
    EXPECT_EQ(server.requests().size(), 3u);
}

// Sent in a header, this etag would end its line and begin a header of its own. The refusal has to
// come before sending, so the scripted 204 stays unused and the request list empty.
TEST(StandInAnswers, AnEtagWithALineBreakIsNeverSent) {
    StandInServer server({httpAnswer(204)});
    DavClient client({server.url(), "someone", testPassword}, {}, quick);
    const auto collection = client.open(book);
    const RemoteFailure failure = failureOf(
        [&] { collection->put("/u/book/a.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\n", "\"1\"\r\nX-Injected: 1"); });
    EXPECT_EQ(failure.fault(), Fault::BadAnswer);
    EXPECT_TRUE(server.requests().empty());
}

// 127.0.0.2 is this computer too, but not by a name the client takes plain http to: it refuses before
// connecting, so the password never travels.
TEST(StandInAnswers, PlainHttpToAnotherHostIsRefusedWithoutConnecting) {
    StandInServer server({httpAnswer(207)}, "127.0.0.2");
    const RemoteFailure failure = failureOf([&] {
        DavClient({server.url(), "someone", testPassword}).discover();
    });
    EXPECT_EQ(failure.fault(), Fault::PlainHttpRefused);
    EXPECT_NE(std::string(failure.what()).find("127.0.0.2"), std::string::npos);
    EXPECT_EQ(std::string(failure.what()).find(testPassword), std::string::npos);
    // Connections are counted as soon as they are accepted, while a request is noted after it was
    // read in full, so this check also catches a connection on which nothing was sent.
    EXPECT_EQ(server.connections(), 0);
}

TEST(StandInAnswers, AStopEndsARequestTheServerHoldsOpen) {
    // One empty answer, not an empty list: the server picks an answer by index and needs at least
    // one entry.
    StandInServer server({std::string()});
    std::stop_source stop;
    DavClient client({server.url(), "someone", testPassword}, stop.get_token(), quick);
    const auto collection = client.open(book);
    std::optional<RemoteFailure> failure;
    // The call blocks on the held answer, so it runs on its own thread. Waiting for the request
    // before stopping makes sure the stop meets a request under way, and the join makes failure
    // readable here without a lock.
    std::thread worker([&] { failure = failureOf([&] { collection->changesSince(""); }); });
    server.waitForRequest();
    stop.request_stop();
    worker.join();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->fault(), Fault::Stopped);
}

} // namespace
