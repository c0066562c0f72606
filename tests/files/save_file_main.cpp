// grhw-test-save TARGET SOURCE BACKUP_FOLDER: saves the bytes of SOURCE to TARGET as the editor
// saves a level, so a test can run one save under strace and kill it at a chosen system call.
// Prints "saved" or the reason; exits 0 or 1.

#include "files/level_file_storage.h"

#include <iostream>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::cerr << "usage: grhw-test-save TARGET SOURCE BACKUP_FOLDER\n";
        return 2;
    }
    const grhw::FileBytes source = grhw::readFileBytes(argv[2]);
    if (source.error) {
        std::cout << "cannot read the source: " << source.error->reason << "\n";
        return 1;
    }
    if (const std::optional<grhw::FileError> error =
            grhw::saveFileBytes(argv[1], source.bytes, argv[3])) {
        std::cout << error->reason << "\n";
        return 1;
    }
    std::cout << "saved\n";
    return 0;
}
