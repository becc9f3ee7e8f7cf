// kestrova-io: imports a vCard, iCalendar or CSV file into an organizer database, or exports one module
// of it, with the same code as the organizer's File menu.
//   kestrova-io import DIR FILE
//   kestrova-io export DIR MODULE FORMAT FILE     (MODULE phone|calendar|journal, FORMAT vcard|ical|csv)
//   kestrova-io sync DIR [--url URL --user NAME] [--password-file FILE]   (two-way sync with a server)
// The summary goes to standard output, problems to standard error; any failure exits non-zero with
// nothing written.
#include "ModuleNames.h"
#include "SyncCommand.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "store/Database.h"
#include "translations/Translations.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kFailed = 1;
constexpr int kWrongUse = 2;

int usage() {
    std::cerr << local(QCoreApplication::translate(
        "kestrova-io", "usage: kestrova-io import DIR FILE\n"
                       "       kestrova-io export DIR MODULE FORMAT FILE\n"
                       "       kestrova-io sync DIR [--url URL --user NAME] [--password-file FILE]\n"
                       "                            [--certificate FILE] [--collection MODULE=PATH]...\n"
                       "                            [--allow-mass-delete]\n"
                       "       kestrova-io sync DIR --forget\n"
                       "  DIR     the folder that holds the organizer database (Kestrova.mdb)\n"
                       "  MODULE  phone, calendar or journal\n"
                       "  FORMAT  vcard (phone), ical (calendar, journal) or csv (any)\n"));
    return kWrongUse;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    translations::installForSystemLocale();
    if (argc < 2)
        return usage();
    const std::string command = argv[1];
    if (command == "-h" || command == "--help") {
        usage();
        return 0;
    }
    if (command == "sync")
        return runSyncCommand(argc, argv);
    const bool importing = command == "import" && argc == 4;
    const bool exporting = command == "export" && argc == 6;
    if (!importing && !exporting)
        return usage();

    std::optional<store::Table> module;
    std::optional<formats::Format> format;
    if (exporting) {
        module = moduleFromName(argv[3]);
        format = formats::formatFromName(argv[4]);
        if (!module) {
            std::cerr << local(
                QCoreApplication::translate(
                    "kestrova-io", "kestrova-io: \"%1\" is not a module (use phone, calendar or journal)\n")
                    .arg(QString::fromLocal8Bit(argv[3])));
            return kWrongUse;
        }
        if (!format) {
            std::cerr << local(
                QCoreApplication::translate("kestrova-io",
                                            "kestrova-io: \"%1\" is not a format (use vcard, ical or csv)\n")
                    .arg(QString::fromLocal8Bit(argv[4])));
            return kWrongUse;
        }
    }

    const store::OpenOutcome opened = store::openOrganizerDatabase(argv[2]);
    if (!opened.connection) {
        std::cerr << "kestrova-io: " << opened.problem << "\n";
        return kFailed;
    }
    if (importing) {
        const formats::ImportSummary summary = exchange::importFile(*opened.connection, argv[3]);
        if (!summary.succeeded()) {
            std::cerr << "kestrova-io: " << summary.problem << "\n";
            return kFailed;
        }
        std::cout << formats::summaryText(summary);
        return 0;
    }
    const formats::ExportSummary summary =
        exchange::exportModule(*opened.connection, *module, *format, argv[5]);
    if (!summary.succeeded()) {
        std::cerr << "kestrova-io: " << summary.problem << "\n";
        return kFailed;
    }
    std::cout << formats::summaryText(summary);
    return 0;
}
