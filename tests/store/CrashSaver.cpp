// crash_saver DIR FIRST: adds journal records "saved N" (N from FIRST on) to the organizer database in DIR
// forever, writing each N as one line to standard output once its save has returned.
#include "store/RecordSource.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    auto opened = store::openOrganizerDatabase(argv[1]);
    if (!opened.connection) {
        std::fprintf(stderr, "%s\n", opened.problem.c_str());
        return 2;
    }
    store::RecordSource journal(opened.connection, store::Table::Journal);
    for (int n = std::stoi(argv[2]);; ++n) {
        journal.addNew();
        journal.setField("Entry", "saved " + std::to_string(n));
        if (!journal.update())
            return 3;
        // Edits of an existing record go through the same path.
        journal.moveFirst();
        journal.edit();
        journal.setField("Custom", std::to_string(n));
        journal.moveLast();
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
