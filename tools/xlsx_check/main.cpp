// Prints on stdout one "warning: " line per warning of the import and the workbook as
// the native document (exit 0), or the reader's error and a line end (exit 1); exit 2
// when the file cannot be read or the output cannot be written. With --stats only one
// line of counts follows the read, so timing the whole process times the reader. With
// --save OUT the warnings are followed by writing what was read to OUT (its kind from
// the extension), or by the writer's error (exit 1), for round trips through other programs.

#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <span>
#include <string_view>

#include "orlith_core/exit_without_freeing.h"
#include "orlith_core/file_sink.h"
#include "orlith_core/mapped_file.h"
#include "orlith_model/doc/workbook.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"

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

int save(const orlith_model::workbook::Workbook& book, const char* path) {
    const auto bytes = orlith_xlsx::write::write_xlsx(book, orlith_xlsx::XlsxKind::from_path(path));
    if (!bytes) {
        std::printf("%s\n", bytes.error().display().c_str());
        return 1;
    }
    orlith_core::ReplacingFileSink out(path);
    out.write(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (const auto committed = out.commit(); !committed) {
        std::fprintf(stderr, "%s\n", committed.error().c_str());
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool stats = argc == 3 && std::string_view(argv[1]) == "--stats";
    const bool saving = argc == 4 && std::string_view(argv[1]) == "--save";
    if (argc != 2 && !stats && !saving) {
        std::fputs("usage: xlsx_check [--stats | --save OUT] FILE\n", stderr);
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
        orlith_core::exit_without_freeing(std::fflush(stdout) == 0 ? 0 : 2);
    }
    for (const auto& warning : read->report.warnings()) std::printf("warning: %s\n", warning.c_str());
    if (saving) {
        const int status = save(read->workbook, argv[2]);
        orlith_core::exit_without_freeing(std::fflush(stdout) == 0 ? status : 2);
    }
    std::fflush(stdout);
    orlith_core::DescriptorSink out(STDOUT_FILENO, "standard output");
    if (auto written = orlith_model::doc::write(read->workbook, out); !written) {
        std::printf("%s\n", written.error().c_str());
        orlith_core::exit_without_freeing(1);
    }
    if (const auto flushed = out.status(); !flushed) {
        std::fprintf(stderr, "%s\n", flushed.error().c_str());
        orlith_core::exit_without_freeing(2);
    }
    orlith_core::exit_without_freeing(0);
}
