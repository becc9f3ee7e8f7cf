/*
 * Runs DavClient against a Radicale server and checks what it finds, writes, lists, fetches and
 * reports as failures. Most tests share one server held by the fixture but sign in as a fresh
 * user, make a collection under that user's home path, open it and work on the items in it. A
 * second client, OtherClient, changes or reads the same items independently, so DavClient's
 * answers are compared with what the server really holds. The last two tests stand outside the
 * fixture: one needs a port where nothing listens, the other a server of its own that speaks TLS.
 */
#include "sync/DavClient.h"

#include "support/OtherClient.h"
#include "support/RadicaleServer.h"
#include "sync/Failures.h"

#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

using namespace davsync;
using testing_support::OtherClient;
using testing_support::RadicaleServer;

namespace {

namespace fs = std::filesystem;

// The SHA-256 fingerprint of a PEM certificate as openssl prints it ("AB:CD:...").
std::string opensslFingerprint(const std::string& pemFile) {
    QProcess openssl;
    openssl.start("openssl",
                  {"x509", "-noout", "-fingerprint", "-sha256", "-in", QString::fromStdString(pemFile)});
    openssl.waitForFinished();
    const QString printed = QString::fromUtf8(openssl.readAllStandardOutput()).trimmed();
    // The digest follows the first equals sign. Without one, indexOf gives -1 and the whole output
    // is returned; if openssl fails and prints nothing, the result is empty and the caller's
    // comparison fails.
    return printed.mid(printed.indexOf('=') + 1).toStdString();
}

// Builds the smallest contact these tests need. The values go in unescaped, so a name must hold no
// line break, comma or semicolon; the whole name becomes the first of the five parts of N.
std::string card(const std::string& uid, const std::string& name) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nN:" + name +
           ";;;;\r\nEND:VCARD\r\n";
}

// Builds a one-event calendar with fixed times. The description exists to be made long: the size
// limit test passes thousands of characters through it.
std::string event(const std::string& uid, const std::string& summary, const std::string& description = "x") {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Kestrova tests//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:20260102T100000Z\r\nSUMMARY:" + summary +
           "\r\nDESCRIPTION:" + description + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// A set makes comparisons independent of the order in which the server lists items; a path listed
// twice counts once.
std::set<std::string> pathsOf(const std::vector<RemoteEntry>& entries) {
    std::set<std::string> paths;
    for (const auto& entry : entries)
        paths.insert(entry.href);
    return paths;
}

// The pointer leads into the given Discovery, so that object must outlive it and keep its
// collections unchanged. Callers assert that it is not null before reading through it.
const CollectionInfo* find(const Discovery& found, const std::string& path) {
    const auto at = std::find_if(found.collections.begin(), found.collections.end(),
                                 [&](const CollectionInfo& info) { return info.path == path; });
    return at == found.collections.end() ? nullptr : &*at;
}

class DavClientTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the server is started once rather than for
    // each test.
    static void SetUpTestSuite() { server_ = new RadicaleServer(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    // Each test is a user of its own, so it starts with no collections.
    void SetUp() override { user_ = server_->addUser(testPassword); }

    // Leaves out the optional last member, the file of a certificate to trust, which only the TLS
    // test fills in.
    ServerAddress address(const std::string& path = "/") const {
        return {server_->url(path), user_, testPassword};
    }
    // Ends in a slash because tests append a collection name straight to it, and the server's own
    // paths are compared with it literally.
    std::string home() const { return "/" + user_ + "/"; }
    // Signs in as the same user as the DavClient under test, so both see the same collections.
    OtherClient phone() const { return OtherClient(server_->url(), user_, testPassword); }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static inline RadicaleServer* server_ = nullptr;
    std::string user_;
};

TEST_F(DavClientTest, DiscoveryFromTheRootOrThePrincipalFindsTheHomesAndCollections) {
    DavClient client(address());
    client.createAddressBook(home(), "contacts", "My Contacts");
    // The two flags ask for events and journals. Diary takes both and meetings events only, and
    // discovery must report that difference back.
    client.createCalendar(home(), "diary", "Diary", true, true);
    client.createCalendar(home(), "meetings", "Meetings", true, false);

    // A new client is made for each starting path, so nothing learned from the root can help the
    // pass that starts at the principal.
    for (const std::string& start : {std::string("/"), "/" + user_ + "/"}) {
        SCOPED_TRACE("from " + start);
        const Discovery found = DavClient(address(start)).discover();
        EXPECT_EQ(found.principal, home());
        EXPECT_EQ(found.addressBookHome, home());
        EXPECT_EQ(found.calendarHome, home());
        ASSERT_EQ(found.collections.size(), 3u);

        const CollectionInfo* contacts = find(found, home() + "contacts/");
        ASSERT_NE(contacts, nullptr);
        EXPECT_EQ(contacts->kind, CollectionKind::AddressBook);
        EXPECT_EQ(contacts->displayName, "My Contacts");
        EXPECT_TRUE(contacts->syncCollection);

        const CollectionInfo* diary = find(found, home() + "diary/");
        ASSERT_NE(diary, nullptr);
        EXPECT_EQ(diary->kind, CollectionKind::Calendar);
        EXPECT_TRUE(diary->events);
        EXPECT_TRUE(diary->journals);

        const CollectionInfo* meetings = find(found, home() + "meetings/");
        ASSERT_NE(meetings, nullptr);
        EXPECT_TRUE(meetings->events);
        EXPECT_FALSE(meetings->journals);
    }
}

TEST_F(DavClientTest, DiscoveryFromACollectionFindsThatCollectionOnly) {
    // The address book is there to be left out: without a second collection, a discovery that
    // returned everything would pass too.
    DavClient(address()).createAddressBook(home(), "contacts", "Contacts");
    DavClient(address()).createCalendar(home(), "diary", "Diary", true, true);

    // The address lacks the closing slash, yet the collection must come back as the server names
    // it, with one.
    const Discovery found = DavClient(address(home() + "diary")).discover();
    ASSERT_EQ(found.collections.size(), 1u);
    EXPECT_EQ(found.collections[0].path, home() + "diary/");
    EXPECT_EQ(found.collections[0].kind, CollectionKind::Calendar);
    EXPECT_EQ(found.principal, home());
}

TEST_F(DavClientTest, MakingACollectionAgainAnswersTheOneThereAndRefusesAnotherKind) {
    DavClient client(address());
    const CollectionInfo first = client.createAddressBook(home(), "Kestrova", "Kestrova");
    const CollectionInfo again = client.createAddressBook(home(), "Kestrova", "Kestrova");
    EXPECT_EQ(again.path, first.path);
    EXPECT_EQ(again.kind, CollectionKind::AddressBook);

    // The name is now taken by an address book, so asking for a calendar there must fail rather
    // than return the existing collection.
    const RemoteFailure failure =
        failureOf([&] { client.createCalendar(home(), "Kestrova", "Kestrova", true, true); });
    EXPECT_EQ(failure.fault(), Fault::Forbidden);
    // A slash in the name would point into a nested path. It is reported as a bad argument, not as
    // a RemoteFailure.
    EXPECT_THROW(client.createAddressBook(home(), "a/b", "Nested"), std::invalid_argument);
}

TEST_F(DavClientTest, WritesAndRemovalsHonourEtags) {
    DavClient client(address());
    const auto book = client.open(client.createAddressBook(home(), "book", "Book"));
    const std::string path = book->path() + "ann.vcf";

    // An empty etag means the item must not exist yet, so the same call repeated below is turned
    // down with stored false instead of overwriting.
    const PutOutcome created = book->put(path, card("ann", "Ann Original"), "");
    ASSERT_TRUE(created.stored);
    EXPECT_FALSE(created.etag.empty());
    EXPECT_FALSE(book->put(path, card("ann", "Ann Twice"), "").stored) << "a new item may not replace one";

    const PutOutcome changed = book->put(path, card("ann", "Ann Changed"), created.etag);
    ASSERT_TRUE(changed.stored);
    EXPECT_NE(changed.etag, created.etag);
    // The etag from the creation went stale with the change just made. The refused write must also
    // leave the text alone, which the other client confirms.
    EXPECT_FALSE(book->put(path, card("ann", "Ann Stale"), created.etag).stored);
    EXPECT_NE(phone().get(path).body.find("Ann Changed"), std::string::npos);

    // Removal follows the same rule: a stale etag gives false and the item stays.
    EXPECT_FALSE(book->remove(path, created.etag));
    EXPECT_EQ(phone().get(path).status, 200);
    EXPECT_TRUE(book->remove(path, changed.etag));
    EXPECT_EQ(phone().get(path).status, 404);
    // Removing twice is therefore harmless, for example when a caller repeats a removal whose
    // outcome it did not learn.
    EXPECT_TRUE(book->remove(path, changed.etag)) << "an item already gone counts as removed";
}

TEST_F(DavClientTest, AnItemWhoseUidAnotherItemHasIsRefusedByName) {
    DavClient client(address());
    const auto book = client.open(client.createAddressBook(home(), "book", "Book"));
    ASSERT_TRUE(book->put(book->path() + "first.vcf", card("same-uid", "First"), "").stored);

    // Unlike an etag mismatch, which put reports through stored, this refusal arrives as an
    // exception. Its message has to mention the UID so the reason can be understood.
    const RemoteFailure failure =
        failureOf([&] { book->put(book->path() + "second.vcf", card("same-uid", "Second"), ""); });
    EXPECT_EQ(failure.fault(), Fault::Forbidden);
    EXPECT_NE(std::string(failure.what()).find("UID"), std::string::npos) << failure.what();
    EXPECT_EQ(phone().get(book->path() + "second.vcf").status, 404);
}

TEST_F(DavClientTest, FetchReadsEveryItemAcrossBatchesAndLeavesOutMissingOnes) {
    DavClient client(address());
    const CollectionInfo info = client.createCalendar(home(), "calendar", "Calendar", true, true);
    std::vector<std::string> paths;
    for (int i = 0; i < 7; ++i) {
        paths.push_back(info.path + "event" + std::to_string(i) + ".ics");
        ASSERT_EQ(phone()
                      .put(paths.back(), event("event" + std::to_string(i), "Meeting " + std::to_string(i)))
                      .status,
                  201);
    }
    // With this path there are eight, so batches of three taken in order are 3, 3 and 2, and the
    // last one mixes a real item with a missing one.
    paths.push_back(info.path + "never-there.ics");

    const auto calendar = client.open(info, {.batch = 3});
    const RemoteListing listing = calendar->changesSince("");
    std::vector<std::string> skipped;
    const std::vector<FetchedItem> items = calendar->fetch(paths, skipped);

    // Skipped is for items left out because of their size; a path that no longer exists is dropped
    // without being named there.
    EXPECT_TRUE(skipped.empty());
    ASSERT_EQ(items.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        // Items are looked up by path because the test relies on no particular order in the
        // answer.
        const auto item =
            std::find_if(items.begin(), items.end(), [&](const auto& it) { return it.href == paths[i]; });
        ASSERT_NE(item, items.end()) << paths[i];
        EXPECT_NE(item->text.find("SUMMARY:Meeting " + std::to_string(i)), std::string::npos);
        const auto listed = std::find_if(listing.changed.begin(), listing.changed.end(),
                                         [&](const auto& entry) { return entry.href == paths[i]; });
        ASSERT_NE(listed, listing.changed.end());
        // Both ways of reading must give the same etag, or a caller comparing a stored one with a
        // listing would see changes that never happened.
        EXPECT_EQ(item->etag, listed->etag);
    }
}

TEST_F(DavClientTest, ItemsOverTheSizeLimitAreSkippedAndNamed) {
    DavClient client(address());
    const CollectionInfo info = client.createCalendar(home(), "calendar", "Calendar", true, true);
    const std::string small = info.path + "small.ics";
    const std::string large = info.path + "large.ics";
    ASSERT_EQ(phone().put(small, event("small", "Small")).status, 201);
    // The description alone is 4000 characters, twice the limit of 2000 set below, while the small
    // event is only about 200 bytes.
    ASSERT_EQ(phone().put(large, event("large", "Large", std::string(4000, 'x'))).status, 201);

    std::vector<std::string> skipped;
    const auto items = client.open(info, {.itemLimit = 2000})->fetch({small, large}, skipped);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].href, small);
    EXPECT_EQ(skipped, std::vector<std::string>{large});
}

TEST_F(DavClientTest, ChangesSinceATokenNameWhatChangedAndWhatWentSinceThen) {
    DavClient client(address());
    const auto book = client.open(client.createAddressBook(home(), "book", "Book"));
    const std::string a = book->path() + "a.vcf", b = book->path() + "b.vcf", c = book->path() + "c.vcf",
                      d = book->path() + "d.vcf";
    // The fifth character from the end is the letter before ".vcf", so ".../book/a.vcf" gets the
    // UID "a". The later rewrite of b uses the same UID, which keeps it the same contact.
    for (const auto& path : {a, b, c})
        ASSERT_EQ(phone().put(path, card(path.substr(path.size() - 5, 1), "First")).status, 201);

    const RemoteListing all = book->changesSince("");
    EXPECT_TRUE(all.complete);
    EXPECT_EQ(pathsOf(all.changed), (std::set<std::string>{a, b, c}));
    EXPECT_TRUE(all.removed.empty());
    // Must stop here if empty: an empty token asks for a full listing, and the steps below would
    // no longer test differences.
    ASSERT_FALSE(all.syncToken.empty());

    // One addition, one change and one removal follow, while a stays untouched and so must not
    // appear in the next listing.
    ASSERT_EQ(phone().put(d, card("d", "New")).status, 201);
    ASSERT_EQ(phone().put(b, card("b", "Changed")).status, 201);
    ASSERT_EQ(phone().remove(c).status, 200);

    const RemoteListing changes = book->changesSince(all.syncToken);
    // Not complete means only differences are listed, so an item that is absent, such as a, is
    // unchanged rather than gone.
    EXPECT_FALSE(changes.complete);
    EXPECT_EQ(pathsOf(changes.changed), (std::set<std::string>{b, d}));
    EXPECT_EQ(changes.removed, std::vector<std::string>{c});
    EXPECT_NE(changes.syncToken, all.syncToken);

    // Starting from the newer token must not repeat the earlier changes or the removal of c.
    const RemoteListing nothing = book->changesSince(changes.syncToken);
    EXPECT_FALSE(nothing.complete);
    EXPECT_TRUE(nothing.changed.empty());
    EXPECT_TRUE(nothing.removed.empty());
}

// A token the server does not know, or a collection without sync-collection: every item, complete.
TEST_F(DavClientTest, AnUnknownTokenOrNoSyncReportGivesACompleteListing) {
    DavClient client(address());
    CollectionInfo info = client.createAddressBook(home(), "book", "Book");
    const auto book = client.open(info);
    const PutOutcome put = book->put(info.path + "a.vcf", card("a", "Ann"), "");

    struct Case {
        bool syncCollection;
        std::string token;
        // Whether the listing must bring a token to continue from.
        bool tokenGiven;
    };
    for (const Case& each : {Case{true, "http://radicale.org/ns/sync/0123456789abcdef", true},
                             Case{true, "not a token at all", true}, Case{false, "", false}}) {
        SCOPED_TRACE(each.token);
        // Overrides what the server reported, so the same server serves both cases: the opened
        // collection goes by this flag.
        info.syncCollection = each.syncCollection;
        const RemoteListing listing = client.open(info)->changesSince(each.token);
        EXPECT_TRUE(listing.complete);
        ASSERT_EQ(listing.changed.size(), 1u);
        EXPECT_EQ(listing.changed[0].href, info.path + "a.vcf");
        EXPECT_EQ(listing.changed[0].etag, put.etag);
        // Compares both ways: after an unknown token a usable new one must come back, while
        // without sync-collection the token must stay empty.
        EXPECT_EQ(!listing.syncToken.empty(), each.tokenGiven);
    }
}

TEST_F(DavClientTest, AWrongPasswordIsAWrongLoginAndNeverShown) {
    // The wrong password contains the right one, so a message that showed either would fail the
    // last check below.
    const std::string wrong = "not-" + testPassword;
    DavClient client({server_->url(), user_, wrong});
    const RemoteFailure failure = failureOf([&] { client.discover(); });
    EXPECT_EQ(failure.fault(), Fault::WrongLogin);
    EXPECT_NE(std::string(failure.what()).find("user name or password is wrong"), std::string::npos);
    EXPECT_EQ(std::string(failure.what()).find(wrong), std::string::npos);
    EXPECT_EQ(std::string(failure.what()).find(testPassword), std::string::npos);
}

TEST(DavClientReach, NothingListeningIsUnreachable) {
    const testing_support::ClosedPort nothingThere;
    // Two tries with a one millisecond pause keep the test quick while still going through a
    // retry.
    DavClient client({nothingThere.url(), "someone", testPassword}, {},
                     {.tries = 2, .firstPause = std::chrono::milliseconds(1)});
    const RemoteFailure failure = failureOf([&] { client.discover(); });
    EXPECT_EQ(failure.fault(), Fault::Unreachable);
    EXPECT_NE(std::string(failure.what()).find("127.0.0.1"), std::string::npos);
    EXPECT_EQ(std::string(failure.what()).find(testPassword), std::string::npos);
}

// Over TLS the certificate is always checked: a self-signed one only when the user gives it to trust.
TEST(DavClientTls, ASelfSignedCertificateIsTrustedOnlyWhenGiven) {
    // A server of its own, since the shared one is made without the TLS transport.
    RadicaleServer server(RadicaleServer::Transport::Tls);
    const std::string user = server.addUser(testPassword);

    const RemoteFailure failure = failureOf([&] {
        DavClient({server.url(), user, testPassword}).discover();
    });
    EXPECT_EQ(failure.fault(), Fault::CertificateUntrusted);
    EXPECT_NE(std::string(failure.what()).find("127.0.0.1"), std::string::npos);
    EXPECT_EQ(std::string(failure.what()).find(testPassword), std::string::npos);

    // The failure shows the certificate the server gave, with the fingerprint openssl reads from it, and
    // that certificate kept in a file is one the client can be told to trust.
    const ServerCertificate& shown = failure.certificate();
    EXPECT_EQ(shown.host, "127.0.0.1");
    // The last pair has no colon after it, hence one less: 95 characters.
    ASSERT_EQ(shown.sha256Fingerprint.size(), 32u * 3 - 1); // 32 bytes as "AB:" pairs
    EXPECT_EQ(shown.sha256Fingerprint, opensslFingerprint(server.certificateFile()));
    const fs::path kept = fs::path(::testing::TempDir()) / "kept-certificate.pem";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the client below needs it.
    std::ofstream(kept) << shown.pem;
    DavClient trusting({server.url(), user, testPassword, kept.string()});
    // Both a write and a discovery go through, so the given certificate holds for more than one
    // kind of request.
    trusting.createAddressBook("/" + user + "/", "book", "Book");
    const Discovery found = trusting.discover();
    ASSERT_EQ(found.collections.size(), 1u);
    EXPECT_EQ(found.collections[0].path, "/" + user + "/book/");
}

} // namespace
