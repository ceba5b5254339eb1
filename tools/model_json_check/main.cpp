// Prints on stdout the re-written document (exit 0) or the reader's exact
// error and a line end (exit 1); exit 2 when the file cannot be read.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "orlith_model/doc/workbook.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: model_json_check FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto book = orlith_model::doc::open(text);
    if (!book) {
        std::printf("%s\n", book.error().c_str());
        return 1;
    }
    std::string out;
    if (auto written = orlith_model::doc::write(*book, out); !written) {
        std::printf("%s\n", written.error().c_str());
        return 1;
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
