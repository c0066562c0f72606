// grhw-test-recovery-child FOLDER ENTRIES: an editor's recovery machinery and nothing else. It
// takes a recovery slot in FOLDER, hands over a level of ENTRIES entries to a writer whose
// spacing is far longer than any test (so only a flush writes it), prints the recovery file's
// path and waits. SIGTERM, SIGHUP and SIGINT bring the file up to date and end it with
// 128 + the signal's number, as the editor ends.

#include "document/termination_signals.h"
#include "recovery/recovery_slot.h"
#include "recovery/recovery_writer.h"

#include <QCoreApplication>

#include <chrono>
#include <iostream>
#include <string>
#include <variant>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: grhw-test-recovery-child FOLDER ENTRIES\n";
        return 2;
    }
    std::variant<grhw::RecoverySlot, grhw::FileError> slot = grhw::RecoverySlot::create(argv[1]);
    if (grhw::FileError *error = std::get_if<grhw::FileError>(&slot)) {
        std::cerr << error->reason << "\n";
        return 1;
    }
    grhw::RecoveryWriter writer(std::get<grhw::RecoverySlot>(std::move(slot)),
                                std::chrono::hours(1));
    grhw::TerminationSignals terminationSignals;
    if (!terminationSignals.isActive()) {
        return 1;
    }
    QObject::connect(&terminationSignals, &grhw::TerminationSignals::received,
                     [&writer](int number) {
                         writer.flushNow();
                         QCoreApplication::exit(grhw::TerminationSignals::exitStatusFor(number));
                     });
    grhw::RecoveredLevel level;
    level.levelPath = "/levels/001.txt";
    for (int entry = 1; entry <= std::stoi(argv[2]); ++entry) {
        level.entries.push_back({std::to_string(entry), "1", "1", "1500", "8200"});
    }
    // The first write is due at once; the level after it waits for the hour's spacing.
    writer.update(level);
    writer.waitUntilIdle(std::chrono::seconds(5));
    level.entries.push_back({"2", "1", "2", "6000", "3000"});
    writer.update(level);
    std::cout << writer.filePath() << std::endl;
    return QCoreApplication::exec();
}
