// Prints on stdout one "warning: " line per warning of the import and the workbook as
// the native document (exit 0), or the reader's error and a line end (exit 1); exit 2
// when the file cannot be read or the output cannot be written. With --stats only one
// line of counts follows the read, so timing the whole process times the reader.

#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <span>
#include <string_view>

#include "orlith_core/file_sink.h"
#include "orlith_core/mapped_file.h"
#include "orlith_model/doc/workbook.h"
#include "orlith_xlsx/read/read_xlsx.h"

namespace {

void print_stats(const orlith_xlsx::read::Imported& read) {
    std::uint64_t cells = 0;
    std::uint64_t formulas = 0;
    for (const auto& sheet : read.workbook.sheets) {
        cells += sheet->cells.len();
        for (const auto& entry : sheet->cells.iter()) formulas += entry.cell.formula ? 1 : 0;
    }
    std::printf("sheets %zu cells %llu formulas %llu warnings %zu\n", read.workbook.sheets.size(),
                static_cast<unsigned long long>(cells), static_cast<unsigned long long>(formulas),
                read.report.warnings().size());
}

}  // namespace

int main(int argc, char** argv) {
    const bool stats = argc == 3 && std::string_view(argv[1]) == "--stats";
    if (argc != 2 && !stats) {
        std::fputs("usage: xlsx_check [--stats] FILE\n", stderr);
        return 2;
    }
    const auto file = orlith_core::MappedFile::open(argv[argc - 1]);
    if (!file) {
        std::fprintf(stderr, "%s\n", file.error().c_str());
        return 2;
    }
    const std::string_view text = file->text();
    const auto read = orlith_xlsx::read::read_xlsx(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!read) {
        std::printf("%s\n", read.error().display().c_str());
        return 1;
    }
    if (stats) {
        print_stats(*read);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    for (const auto& warning : read->report.warnings()) std::printf("warning: %s\n", warning.c_str());
    std::fflush(stdout);
    orlith_core::DescriptorSink out(STDOUT_FILENO, "standard output");
    if (auto written = orlith_model::doc::write(read->workbook, out); !written) {
        std::printf("%s\n", written.error().c_str());
        return 1;
    }
    if (const auto flushed = out.status(); !flushed) {
        std::fprintf(stderr, "%s\n", flushed.error().c_str());
        return 2;
    }
    return 0;
}
