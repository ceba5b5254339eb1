/*
 * Returns a generated workbook file as a string of bytes, first running the Python script when the
 * file is not yet in the data directory.
 */
#include "workbooks.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace orlith_bench {

std::string workbook_file(const std::string& name) {
    const std::string dir = ORLITH_BENCH_DATA_DIR;
    const std::string path = dir + "/" + name;
    // Only existence is tested, so a file from an earlier run is used as it is, even after the
    // script has changed.
    if (!std::ifstream(path)) {
        // Debian's python3 holds python3-xlsxwriter.
        const std::string command = "/usr/bin/python3 " ORLITH_SOURCE_DIR "/bench/xlsx/make_workbooks.py '" + dir + "'";
        if (std::system(command.c_str()) != 0) std::abort();
    }
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace orlith_bench
