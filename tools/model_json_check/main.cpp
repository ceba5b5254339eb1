// Prints on stdout the re-written document (exit 0) or the reader's exact
// error and a line end (exit 1); exit 2 when the file cannot be read or the
// output cannot be written.

#include <unistd.h>

#include <cstdio>

#include "orlith_core/file_sink.h"
#include "orlith_core/mapped_file.h"
#include "orlith_model/doc/file.h"
#include "orlith_model/doc/workbook.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: model_json_check FILE\n", stderr);
        return 2;
    }
    const auto file = orlith_core::MappedFile::open(argv[1]);
    if (!file) {
        std::fprintf(stderr, "%s\n", file.error().c_str());
        return 2;
    }
    const auto book = orlith_model::doc::open_mapped(*file);
    if (!book) {
        std::printf("%s\n", book.error().c_str());
        return 1;
    }
    orlith_core::DescriptorSink out(STDOUT_FILENO, "standard output");
    if (auto written = orlith_model::doc::write(*book, out); !written) {
        std::printf("%s\n", written.error().c_str());
        return 1;
    }
    if (const auto flushed = out.status(); !flushed) {
        std::fprintf(stderr, "%s\n", flushed.error().c_str());
        return 2;
    }
    return 0;
}
