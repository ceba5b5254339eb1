// xlsx_read_driver FILE: reads a workbook package once with read_xlsx and prints the
// wall time of the read and the peak resident memory of the whole process, file bytes
// included, so the reader can be compared with other programs on the same file.

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "orlith_xlsx/read/read_xlsx.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: xlsx_read_driver FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const auto start = std::chrono::steady_clock::now();
    const auto read = orlith_xlsx::read::read_xlsx(bytes);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (!read) {
        std::printf("%s\n", read.error().display().c_str());
        return 1;
    }
    std::uint64_t cells = 0;
    for (const auto& sheet : read->workbook.sheets) cells += sheet->cells.len();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("read %.3f s, peak resident %.1f MiB, %llu cells, %zu warnings\n", wall.count(),
                double(usage.ru_maxrss) / 1024.0, static_cast<unsigned long long>(cells),
                read->report.warnings().size());
    return 0;
}
