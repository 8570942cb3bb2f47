// SPDX-License-Identifier: GPL-3.0-or-later
// Writes or decodes one big picture, for measuring the decoder's peak memory
// (run.sh runs it under /usr/bin/time -v):
//   decode_big make png|png-interlaced|jpeg-grey|jpeg-colour|jpeg-progressive|jpeg-progressive-grey|
//                   jpeg-progressive-grainy W H FILE
//   decode_big mask FILE
// "mask" prints the mask's size, the seconds taken, and the resident memory
// before and at most during the decode.
#include "big_pictures.h"

#include "model/errors.h"
#include "render/picture_decoder.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Writes a synthetic picture to a file, or reads a file and decodes it to a mask while sampling
// this process's memory. The two commands share only the file: VmHWM is a high-water mark for the
// whole process, so generating the picture in the measuring run could raise it. The helper returns
// the number after the key: std::stol skips blanks and stops at the unit, so "VmRSS:   2048 kB"
// yields 2048, and -1 means that no line starts with the key. The exit code is 0 on success, 1 for
// a refused picture, 2 for wrong arguments.
long _status_kb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace lumeva;
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make" && argc == 6) {
        const std::string kind = argv[2];
        const int w = std::stoi(argv[3]), h = std::stoi(argv[4]);
        std::vector<std::uint8_t> bytes;
        if (kind == "png" || kind == "png-interlaced") bytes = bench::big_png(w, h, kind == "png-interlaced");
        else if (kind == "jpeg-grey") bytes = bench::big_jpeg(w, h, 1, false);
        else if (kind == "jpeg-colour") bytes = bench::big_jpeg(w, h, 3, false);
        else if (kind == "jpeg-progressive") bytes = bench::big_jpeg(w, h, 3, true);
        else if (kind == "jpeg-progressive-grey") bytes = bench::big_jpeg(w, h, 1, true);
        else if (kind == "jpeg-progressive-grainy") bytes = bench::big_jpeg(w, h, 3, true, true);
        else return 2;
        std::ofstream(argv[5], std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
        return 0;
    }
    if (command == "mask" && argc == 3) {
        std::ifstream in(argv[2], std::ios::binary);
        // The extra parentheses round the first iterator keep this from being parsed as a function
        // declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Taken once the file's bytes are in memory, so they count in the baseline and not in what
        // the decode added.
        const long before = _status_kb("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        try {
            const auto mask = decode_picture_mask(bytes.data(), bytes.size());
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const long peak = _status_kb("VmHWM:");
            const double pixels = double(mask->width) * mask->height;
            // Both samples are in kB, hence the factor 1024: from 20480 to 30720 over 10,000,000
            // pixels is 10240 * 1024 / 10,000,000, about 1.05 B/pixel.
            std::printf("%d x %d, file %.1f MB, %.3f s, resident before %.1f MB, peak %.1f MB, decode added %.2f B/pixel\n",
                        mask->width, mask->height, bytes.size() / 1e6, seconds, before / 1024.0, peak / 1024.0,
                        (peak - before) * 1024.0 / pixels);
        } catch (const LumevaError& e) {
            std::printf("refused: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: decode_big make KIND W H FILE | decode_big mask FILE\n");
    return 2;
}
