// SPDX-License-Identifier: GPL-3.0-or-later
// Writes to a register in a loop, for the tests that kill a writer or run two at
// once: register_writer PLACE STATION COUNT records COUNT writes, each moving one
// of ten tags to the next row, and prints "ready" after the first.
#include "register/tag_register.h"
#include "tests/register/register_fixture.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    try {
        auto reg = lumeva::TagRegister::open(argv[1]);
        const std::string station = argv[2];
        const long count = std::stol(argv[3]);
        for (long i = 0; i < count; ++i) {
            lumeva::TagWrite w = lumeva::test::sample_write("T" + std::to_string(i % 10), station + "-" + std::to_string(i));
            w.station = station;
            reg->record(w, station);
            if (i == 0) std::cout << "ready" << std::endl;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;
        return 1;
    }
    return 0;
}
