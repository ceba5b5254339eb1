// xlsx_read_driver FILE: reads a workbook package once with read_xlsx and prints the
// wall and CPU time of the read and the peak resident memory of the whole process, file
// bytes included, so the reader can be compared with other programs on the same file.
// On a busy machine the CPU time is the steadier figure.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "orlith_core/huge_pages.h"
#include "orlith_xlsx/read/read_xlsx.h"

namespace {

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    orlith_core::process::restart_asking_for_huge_pages(argv);
    if (argc != 2) {
        std::fputs("usage: xlsx_read_driver FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    in.seekg(0, std::ios::end);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const double cpu_before = cpu_seconds();
    const auto start = std::chrono::steady_clock::now();
    const auto read = orlith_xlsx::read::read_xlsx(bytes);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    const double cpu = cpu_seconds() - cpu_before;
    if (!read) {
        std::printf("%s\n", read.error().display().c_str());
        return 1;
    }
    std::uint64_t cells = 0;
    for (const auto& sheet : read->workbook.sheets) cells += sheet->cells.len();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("read %.3f s (CPU %.3f s), peak resident %.1f MiB, %llu cells, %zu warnings\n", wall.count(),
                cpu, double(usage.ru_maxrss) / 1024.0, static_cast<unsigned long long>(cells),
                read->report.warnings().size());
    return 0;
}
