/*
 * Runs the sync command: turns the command line into a request, opens the organizer database in
 * the given folder, then either forgets the sync account or synchronizes. The password is looked
 * up after the database is open and joins the request last. Each step that fails prints its
 * problem to standard error and ends the run with its own exit code, so later steps can rely on
 * the earlier results.
 */
#include "SyncCommand.h"

#include "ModuleNames.h"
#include "store/Database.h"
#include "sync/SyncRun.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

// Exit codes: 1 when the database, the forgetting or the sync fails, 2 for a command line that is
// not understood or a password that cannot be had.
constexpr int kFailed = 1;
constexpr int kWrongUse = 2;

struct SyncArguments {
    std::string folder;
    davsync::SyncRequest request;
    std::string passwordFile;
    bool forget = false;
};

// Expects the folder in argv[2] and options from argv[3] on; anything it does not understand gives
// an empty result, which the caller answers with the usage text. A repeated option replaces its
// earlier value, except that --collection keeps one path for each module.
std::optional<SyncArguments> parse(int argc, char** argv) {
    if (argc < 3)
        return std::nullopt;
    SyncArguments arguments;
    arguments.folder = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        // An option that needs a value but stands last matches no branch with hasValue and falls
        // to the final else, so argv is not read past its end.
        const bool hasValue = i + 1 < argc;
        if (option == "--forget")
            arguments.forget = true;
        else if (option == "--allow-mass-delete")
            arguments.request.allowMassDelete = true;
        else if (option == "--url" && hasValue)
            arguments.request.serverUrl = argv[++i];
        else if (option == "--user" && hasValue)
            arguments.request.userName = argv[++i];
        else if (option == "--password-file" && hasValue)
            arguments.passwordFile = argv[++i];
        else if (option == "--certificate" && hasValue)
            arguments.request.certificateFile = argv[++i];
        else if (option == "--collection" && hasValue) {
            // MODULE=PATH: the collection a module syncs with, instead of the first suitable one.
            const std::string value = argv[++i];
            // Splits at the first '=', so the path may hold more of them. "calendar=/dav/a" splits
            // at 8 and leaves "/dav/a"; "calendar=" has size 9, equal to 8 + 1, and is refused for
            // its empty path.
            const std::size_t equals = value.find('=');
            const auto table =
                equals == std::string::npos ? std::nullopt : moduleFromName(value.substr(0, equals));
            if (!table || equals + 1 == value.size())
                return std::nullopt;
            arguments.request.collections[*table] = value.substr(equals + 1);
        } else
            return std::nullopt;
    }
    return arguments;
}

// The password from a file only its owner can read, else from KESTROVA_SYNC_PASSWORD; the problem when
// neither gives one that may be used.
std::optional<std::string> password(const std::string& file, std::string& problem) {
    if (file.empty()) {
        if (const char* fromEnvironment = std::getenv("KESTROVA_SYNC_PASSWORD"))
            return std::string(fromEnvironment);
        problem = local(QCoreApplication::translate(
            "kestrova-io", "no password: give --password-file FILE or set KESTROVA_SYNC_PASSWORD"));
        return std::nullopt;
    }
    struct stat status {};
    // stat follows symbolic links, so the type and the mode tested below are those of the file
    // pointed to. A folder or a device is refused here.
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = local(QCoreApplication::translate("kestrova-io", "the password file \"%1\" cannot be read")
                            .arg(QString::fromStdString(file)));
        return std::nullopt;
    }
    // Any read or write bit for group or others refuses the file: 0640 fails on group read, while
    // 0600 and 0400 pass.
    if ((status.st_mode & (S_IRGRP | S_IROTH | S_IWGRP | S_IWOTH)) != 0) {
        problem = local(QCoreApplication::translate("kestrova-io",
                                                    "the password file \"%1\" may be read or written "
                                                    "by other users; make it private first (chmod 600)")
                            .arg(QString::fromStdString(file)));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string line;
    // The password is the first line; later lines are ignored. An empty file has no line to read
    // and ends here too.
    if (!in || !std::getline(in, line)) {
        problem = local(QCoreApplication::translate("kestrova-io", "the password file \"%1\" cannot be read")
                            .arg(QString::fromStdString(file)));
        return std::nullopt;
    }
    // getline drops the "\n" but keeps the "\r" of a file with Windows line ends, which would
    // otherwise become part of the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

int runSyncCommand(int argc, char** argv) {
    std::optional<SyncArguments> arguments = parse(argc, argv);
    if (!arguments) {
        std::cerr << local(QCoreApplication::translate(
            "kestrova-io", "usage: kestrova-io sync DIR [--url URL --user NAME] [--password-file FILE]\n"
                           "                         [--certificate FILE] [--collection MODULE=PATH]...\n"
                           "                         [--allow-mass-delete]\n"
                           "       kestrova-io sync DIR --forget\n"));
        return kWrongUse;
    }
    const store::OpenOutcome opened = store::openOrganizerDatabase(arguments->folder);
    if (!opened.connection) {
        std::cerr << "kestrova-io: " << opened.problem << "\n";
        return kFailed;
    }
    // Handled before the password is looked up, so forgetting an account works without one.
    if (arguments->forget) {
        if (const std::string problem = davsync::forgetAccount(*opened.connection); !problem.empty()) {
            std::cerr << local(QCoreApplication::translate(
                                   "kestrova-io", "kestrova-io: the sync account cannot be forgotten: %1\n")
                                   .arg(QString::fromStdString(problem)));
            return kFailed;
        }
        std::cout << local(QCoreApplication::translate(
            "kestrova-io", "The sync account and the sync state are forgotten; the entries stay.\n"));
        return 0;
    }
    std::string problem;
    const std::optional<std::string> secret = password(arguments->passwordFile, problem);
    if (!secret) {
        std::cerr << "kestrova-io: " << problem << "\n";
        return kWrongUse;
    }
    arguments->request.password = *secret;
    const davsync::SyncReport report = davsync::synchronize(*opened.connection, arguments->request);
    const std::string text = davsync::reportText(report);
    (report.finished() ? std::cout : std::cerr) << text;
    if (!report.untrustedCertificate.empty())
        std::cerr << local(QCoreApplication::translate(
            "kestrova-io",
            "To trust it, keep that certificate in a file and give it with --certificate FILE.\n"));
    return report.finished() ? 0 : kFailed;
}
