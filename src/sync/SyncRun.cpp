/*
 * Runs one sync of the whole account: it settles which account is meant, finds a collection for
 * each wanted module, syncs the modules one after the other and gathers the outcome in a
 * SyncReport. The order in synchronize matters: what was agreed with a different account is
 * forgotten before the server is asked, and the new account is stored only once the collections
 * are chosen. Failures of the server end up as text and a fault in the report instead of reaching
 * the caller, and reportText turns that report into lines for a person.
 */
#include "sync/SyncRun.h"

#include "formats/ModuleFields.h"
#include "formats/Summary.h"
#include "store/Settings.h"
#include "sync/DavClient.h"
#include "sync/Said.h"

#include <QCoreApplication>
#include <map>
#include <sstream>

namespace davsync {

namespace {

// The sync's words for people in the user's language.
QString said(const char* text) {
    // The context must be the same text as in the QT_TRANSLATE_NOOP marks below; with another one
    // the lookup finds nothing and gives back the English source.
    return QCoreApplication::translate("davsync::SyncRun", text);
}

// The order counts: Planner stands before Journal so that its collection is already chosen when
// Journal looks whether it can share it. Modules are also synced and reported in this order.
constexpr store::Table kModules[] = {store::Table::Phone, store::Table::Planner, store::Table::Journal};

// Takes the first match in the order the server's collections were listed. The pointer leads into
// the given vector, so the caller copies the collection while that vector lives; null when none
// suits.
const CollectionInfo* firstSuitable(store::Table table, const std::vector<CollectionInfo>& collections) {
    for (const CollectionInfo& collection : collections)
        if (suits(table, collection))
            return &collection;
    return nullptr;
}

// The collection of each module: those the person named, those the last sync used when the account is
// the same, else the first suitable one the account has, else a new one named "Kestrova".
std::map<store::Table, CollectionInfo> chooseCollections(store::Connection& connection, DavClient& client,
                                                         const SyncRequest& request, bool sameAccount,
                                                         std::vector<std::string>& problems) {
    std::map<store::Table, CollectionInfo> chosen;
    // First pass: modules whose collection is already known, each checked by one describe. Nothing
    // is searched for or created here.
    for (const store::Table table : kModules) {
        if (!request.modules.count(table))
            continue;
        if (const auto named = request.collections.find(table); named != request.collections.end()) {
            // One the person named must be there and suit the module; no other is taken instead.
            CollectionInfo collection = client.describe(named->second);
            // The throw leaves this function and ends the run before any module is synced, so a
            // wrong choice for one module holds back the others too.
            if (!suits(table, collection))
                throw std::runtime_error(filled(
                    said(QT_TRANSLATE_NOOP("davsync::SyncRun", "The collection %1 cannot hold the %2.")),
                    named->second, formats::moduleTitle(table)));
            chosen[table] = std::move(collection);
            continue;
        }
        const auto remembered = store::readSyncCollection(connection, table);
        if (!sameAccount || !remembered)
            continue;
        try {
            chosen[table] = client.describe(remembered->path);
        } catch (const RemoteFailure& failure) {
            // Only an answer that makes no sense as a collection leads to a new search. An
            // unreachable server or a refused login is thrown on, since a passing failure must not
            // move the module to another collection.
            if (failure.fault() != Fault::BadAnswer)
                throw;
            // Gone or no longer a collection: found again below.
        }
    }
    // Each key in chosen comes from request.modules, so equal sizes mean that all are settled:
    // with Phone and Planner wanted and both remembered, 2 equals 2 and discovery is spared.
    if (chosen.size() == request.modules.size())
        return chosen;

    const Discovery found = client.discover();
    for (const store::Table table : kModules) {
        if (chosen.count(table) || !request.modules.count(table))
            continue;
        // Appointments and journal entries share a calendar that takes both.
        if (table == store::Table::Journal && chosen.count(store::Table::Planner) &&
            suits(table, chosen[store::Table::Planner])) {
            // Both modules then sync with the same collection. Inserting the Journal key does not
            // disturb the Planner entry being copied, as a std::map keeps its elements in place.
            chosen[table] = chosen[store::Table::Planner];
            continue;
        }
        if (const CollectionInfo* collection = firstSuitable(table, found.collections)) {
            chosen[table] = *collection;
            continue;
        }
        const std::string& home = table == store::Table::Phone ? found.addressBookHome : found.calendarHome;
        // Without a home there is nowhere to create a collection. The module is left out of the
        // result and its reason noted, while the loop goes on for the others.
        if (home.empty()) {
            problems.push_back(
                filled(table == store::Table::Phone
                           ? said(QT_TRANSLATE_NOOP(
                                 "davsync::SyncRun",
                                 "The account has no address book for the %1, and the server offers "
                                 "no place to make one."))
                           : said(QT_TRANSLATE_NOOP(
                                 "davsync::SyncRun",
                                 "The account has no calendar for the %1, and the server offers no "
                                 "place to make one.")),
                       formats::moduleTitle(table)));

            continue;
        }
        // Reached only when nothing the account lists suits the module. For Journal it also means
        // that the Planner's collection, if one was chosen, takes no journal entries.
        if (table == store::Table::Phone)
            chosen[table] = client.createAddressBook(home, "kestrova-contacts", "Kestrova");
        else if (table == store::Table::Planner)
            chosen[table] = client.createCalendar(home, "kestrova-calendar", "Kestrova", true, true);
        else
            chosen[table] = client.createCalendar(home, "kestrova-journal", "Kestrova", false, true);
    }
    return chosen;
}

void rememberAccount(store::Connection& connection, const store::SyncAccount& account) {
    store::SyncWrite step(connection);
    step.setAccount(account);
    step.commit();
}

} // namespace

// An address book is judged by its kind alone; a calendar must also hold the right sort of entry.
// One with events but no journals suits the Planner and not the Journal.
bool suits(store::Table table, const CollectionInfo& collection) {
    switch (table) {
    case store::Table::Phone:
        return collection.kind == CollectionKind::AddressBook;
    case store::Table::Planner:
        return collection.kind == CollectionKind::Calendar && collection.events;
    default:
        return collection.kind == CollectionKind::Calendar && collection.journals;
    }
}

// A module stopped for a mass delete counts as unfinished too, through its own finished(). With no
// problem and no modules the answer is true.
bool SyncReport::finished() const {
    if (!problem.empty())
        return false;
    for (const ModuleSummary& module : modules)
        if (!module.finished())
            return false;
    return true;
}

SyncReport synchronize(store::Connection& connection, const SyncRequest& request, std::stop_token stop) {
    SyncReport report;
    try {
        const std::optional<store::SyncAccount> remembered = store::readSyncAccount(connection);
        store::SyncAccount account;
        // Each value falls back on its own: a request with only a user name is joined with the
        // remembered server and certificate file.
        account.serverUrl = !request.serverUrl.empty() ? request.serverUrl
                            : remembered               ? remembered->serverUrl
                                                       : "";
        account.userName = !request.userName.empty() ? request.userName
                           : remembered              ? remembered->userName
                                                     : "";
        account.certificateFile = !request.certificateFile.empty() ? request.certificateFile
                                  : remembered                     ? remembered->certificateFile
                                                                   : "";
        if (account.serverUrl.empty() || account.userName.empty()) {
            report.problem =
                said(QT_TRANSLATE_NOOP(
                         "davsync::SyncRun",
                         "No sync account is set up yet: give the server's address and the user name."))
                    .toStdString();
            return report;
        }
        // The texts are compared exactly, so an address that merely gains a slash at its end
        // counts as another account. The certificate file is not compared: changing it keeps what
        // was agreed.
        const bool sameAccount = remembered && remembered->serverUrl == account.serverUrl &&
                                 remembered->userName == account.userName;

        if (remembered && !sameAccount) {
            // What was agreed with another account says nothing about this one, even where its paths
            // look alike; the entries stay and are matched anew.
            store::SyncWrite step(connection);
            step.forgetAll();
            // Committed before the server is contacted, so it holds even when the login then
            // fails.
            step.commit();
        }
        DavClient client({account.serverUrl, account.userName, request.password, account.certificateFile},
                         stop);
        std::vector<std::string> problems;
        // The listener may be unset, and calling an empty std::function throws.
        if (request.progress)
            request.progress(
                {std::nullopt,
                 said(QT_TRANSLATE_NOOP("davsync::SyncRun", "Finding the collections")).toStdString(), 0, 0});
        const auto collections = chooseCollections(connection, client, request, sameAccount, problems);
        // Stored after the choice of collections, so a failure thrown there leaves the new account
        // unstored. The arrow is reached only when sameAccount is true, which implies that
        // remembered holds a value.
        if (!sameAccount || remembered->certificateFile != account.certificateFile)
            rememberAccount(connection, account);

        const formats::Captions captions = formats::captionsOf(store::readSettings(connection));
        const SyncOptions options{request.allowMassDelete, stop, request.edits.get(), request.progress};
        for (const store::Table table : kModules) {
            const auto collection = collections.find(table);
            if (collection == collections.end())
                continue;
            const std::unique_ptr<RemoteCollection> remote = client.open(collection->second);
            report.modules.push_back(syncModule(connection, table, *remote, captions, options));
            // The first fault is kept: if Phone timed out and Planner then met a full server, the
            // report says TimedOut. Each module's own fault stays in its summary.
            if (!report.fault)
                report.fault = report.modules.back().fault;
            // Asked after the summary is added, so an interrupted module still shows in the
            // report; later ones are missing from it.
            if (stop.stop_requested())
                break;
        }
        for (const std::string& problem : problems)
            report.problem += (report.problem.empty() ? "" : " ") + problem;
    } catch (const RemoteFailure& failure) {
        // This catch must stand before the general one, as RemoteFailure is itself a
        // std::exception. Summaries already gathered stay in the report.
        report.problem = failure.what();
        report.fault = failure.fault();
        // A module's summary carries a fault but no certificate, so one gets into the report only
        // from a failure thrown this far.
        report.untrustedCertificate = failure.certificate();
    } catch (const std::exception& failure) {
        report.problem = failure.what();
    }
    return report;
}

// Works on the organizer file alone, without asking the server. An empty text means it was done,
// otherwise it is the reason why not.
std::string forgetAccount(store::Connection& connection) {
    try {
        store::SyncWrite step(connection);
        step.forgetAll();
        step.commit();
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return {};
}

std::string reportText(const SyncReport& report) {
    std::ostringstream text;
    const auto counts = [](int added, int changed, int removed) {
        return said(QT_TRANSLATE_NOOP("davsync::SyncRun", "%1 added, %2 changed, %3 removed"))
            .arg(added)
            .arg(changed)
            .arg(removed);
    };
    const auto line = [&text](const QString& words) { text << words.toStdString() << "\n"; };
    const auto q = [](const std::string& value) { return QString::fromStdString(value); };
    for (const ModuleSummary& module : report.modules) {
        // Both values go in with one arg call, so a "%2" inside the first is not taken for a place
        // to fill.
        line(said(QT_TRANSLATE_NOOP("davsync::SyncRun", "%1 with %2"))
                 .arg(q(formats::moduleTitle(module.table)), q(module.collection)));
        if (module.stoppedForMassDelete) {
            line(said(QT_TRANSLATE_NOOP(
                          "davsync::SyncRun",
                          "  Nothing was changed: the sync would remove %1 entries here and %2 on "
                          "the server, more than half of one side. Allow it only if that is meant."))
                     .arg(module.wouldRemoveHere)
                     .arg(module.wouldRemoveThere));
            // The counts and lists below are passed over, since the line above already says that
            // nothing was changed.
            continue;
        }
        line(said(QT_TRANSLATE_NOOP("davsync::SyncRun", "  here: %1"))
                 .arg(counts(module.addedHere, module.changedHere, module.removedHere)));
        line(said(QT_TRANSLATE_NOOP("davsync::SyncRun", "  on the server: %1"))
                 .arg(counts(module.addedThere, module.changedThere, module.removedThere)));
        for (const ConflictCopy& conflict : module.conflicts)
            line(said(QT_TRANSLATE_NOOP("davsync::SyncRun",
                                        "  changed on both sides, the server's version kept as a copy: %1"))
                     .arg(q(conflict.title)));
        for (const std::string& back : module.cameBack)
            line(
                said(QT_TRANSLATE_NOOP("davsync::SyncRun", "  kept, as the change wins over the removal: %1"))
                    .arg(q(back)));
        for (const std::string& skipped : module.skipped)
            line(said(QT_TRANSLATE_NOOP("davsync::SyncRun", "  skipped: %1")).arg(q(skipped)));
        for (const std::string& edited : module.leftWhileEdited)
            line(said(QT_TRANSLATE_NOOP("davsync::SyncRun",
                                        "  left for the next sync, as it was being changed here: %1"))
                     .arg(q(edited)));
        if (!module.problem.empty())
            line(said(QT_TRANSLATE_NOOP("davsync::SyncRun",
                                        "  not finished: %1 The next sync goes on from here."))
                     .arg(q(module.problem)));
    }
    if (!report.problem.empty())
        text << report.problem << "\n";
    // Empty is judged by the PEM text, so an untrusted certificate that could not be read adds no
    // lines here.
    if (!report.untrustedCertificate.empty())
        line(said(QT_TRANSLATE_NOOP("davsync::SyncRun",
                                    "The certificate %1 showed has the SHA-256 fingerprint %2. "
                                    "Trust it only if the server's owner confirms that fingerprint."))
                 .arg(q(report.untrustedCertificate.host), q(report.untrustedCertificate.sha256Fingerprint)));
    return text.str();
}

} // namespace davsync
