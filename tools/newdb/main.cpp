// kestrova-newdb DIR [--sample]: writes a prepared organizer database, the report files and the help file
// into DIR. It never overwrites an existing database.
#include "SampleData.h"
#include "store/Create.h"
#include "store/Database.h"
#include "translations/Translations.h"

#include <QCoreApplication>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Finds the folder to copy support files from. For a program at /usr/bin/kestrova-newdb it goes up
// two levels to /usr and appends KESTROVA_INSTALL_DATA_DIR; that folder counts as installed when
// kestrova.hlp is in it. If argv[0] does not resolve or the help file is not there, the source
// tree's data folder, fixed at build time, is used.
fs::path dataDirectory(const char* argv0) {
    std::error_code error;
    const fs::path executable = fs::canonical(fs::path(argv0), error);
    if (!error) {
        const fs::path installed = executable.parent_path().parent_path() / KESTROVA_INSTALL_DATA_DIR;
        if (fs::exists(installed / "kestrova.hlp", error))
            return installed;
    }
    return fs::path(KESTROVA_SOURCE_DATA_DIR);
}

// Where each support file lies below the data directory, source tree or installed.
std::vector<std::pair<fs::path, fs::path>> supportFiles(const fs::path& data) {
    // Each pair holds the path to copy from and the plain name to give the copy.
    std::vector<std::pair<fs::path, fs::path>> files;
    for (const char* report : {"kestph.rpt", "kestpl.rpt", "kestjo.rpt"}) {
        const fs::path installed = data / report;
        // An installed data folder holds the reports side by side, the source tree keeps them in
        // reports/. When neither has the file, the source tree path is still returned, and the
        // copy in main then fails and names it.
        files.emplace_back(fs::exists(installed) ? installed : data / "reports" / report, report);
    }
    const fs::path help = data / "kestrova.hlp";
    files.emplace_back(fs::exists(help) ? help : data / "help" / "kestrova.hlp", "kestrova.hlp");
    return files;
}

// A text of the tool's in the user's language.
std::string local(const char* text) {
    // The text arrives in a variable, which the translation tools cannot collect, so callers mark
    // their literals with QT_TRANSLATE_NOOP under this same context.
    return QCoreApplication::translate("kestrova-newdb", text).toLocal8Bit().toStdString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    translations::installForSystemLocale();
    fs::path directory;
    bool sample = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // --sample may stand before or after DIR. A second folder or an unknown option starting
        // with "--" ends in the usage text.
        if (argument == "--sample")
            sample = true;
        else if (directory.empty() && !argument.starts_with("--"))
            directory = argument;
        else {
            std::cerr << local(QT_TRANSLATE_NOOP("kestrova-newdb", "usage: kestrova-newdb DIR [--sample]\n"));
            return 2;
        }
    }
    if (directory.empty()) {
        std::cerr << local(QT_TRANSLATE_NOOP("kestrova-newdb", "usage: kestrova-newdb DIR [--sample]\n"));
        return 2;
    }
    std::error_code error;
    fs::create_directories(directory, error);
    const fs::path database = directory / store::kDatabaseFileName;
    // Refuses when the store resolves the folder to a path other than the default one, or when a
    // file already has the default name. The message names the resolved path, which may differ
    // from the default.
    if (store::resolveDatabasePath(directory) != database || fs::exists(database)) {
        std::cerr << QCoreApplication::translate(
                         "kestrova-newdb", "kestrova-newdb: %1 already exists; it was left as it was.\n")
                         .arg(QString::fromStdString(store::resolveDatabasePath(directory).string()))
                         .toLocal8Bit()
                         .toStdString();
        return 1;
    }
    // A failure here ends the program before any support file is copied.
    try {
        store::createOrganizerDatabase(database, sample ? sampleContent()
                                                        : store::NewDatabase{.blankWhenEmpty = false});
    } catch (const std::exception& failure) {
        std::cerr << "kestrova-newdb: " << failure.what() << "\n";
        return 1;
    }
    // The database already exists by now, so a support file that cannot be copied gives a message
    // but leaves the exit code at 0. Files already in DIR are kept as they are.
    for (const auto& [source, name] : supportFiles(dataDirectory(argv[0]))) {
        const fs::path target = directory / name;
        if (fs::exists(target))
            continue;
        // With an error code passed in, a failed copy returns false instead of throwing, and the
        // loop goes on to the next file.
        if (!fs::copy_file(source, target, error))
            std::cerr << QCoreApplication::translate("kestrova-newdb",
                                                     "kestrova-newdb: could not copy %1: %2\n")
                             .arg(QString::fromStdString(source.string()),
                                  QString::fromStdString(error.message()))
                             .toLocal8Bit()
                             .toStdString();
    }
    std::cout << QCoreApplication::translate(
                     "kestrova-newdb",
                     sample ? QT_TRANSLATE_NOOP("kestrova-newdb", "Wrote %1 with sample entries\n")
                            : QT_TRANSLATE_NOOP("kestrova-newdb", "Wrote %1\n"))
                     .arg(QString::fromStdString(database.string()))
                     .toLocal8Bit()
                     .toStdString();
    return 0;
}
