#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "orlith_xlsx/write/out.h"

using namespace orlith_xlsx::write;

namespace {

constexpr const char* PYTHON = "/usr/bin/python3";

// Each entry as Python's zipfile sees it, one line each.
constexpr const char* LIST_ENTRIES =
    "import sys, zipfile\n"
    "with zipfile.ZipFile(sys.argv[1]) as z:\n"
    "    assert z.testzip() is None\n"
    "    for i in z.infolist():\n"
    "        print(i.filename, i.date_time, oct(i.external_attr >> 16), i.compress_type, i.create_system)\n";

}  // namespace

TEST(PackageWrite, PythonZipfileReadsTheArchive) {
    if (!std::filesystem::exists(PYTHON)) GTEST_SKIP() << PYTHON << " is missing, so zipfile cannot check the archive";

    Out out;
    out.part("xl/styles.xml", "<styleSheet/>", "text/styles");
    out.part("docProps/app.xml", "<Properties/>");
    out.part("xl/workbook.xml", "<workbook/>");
    out.part("_rels/.rels", "<Relationships/>");
    const auto bytes = out.archive();
    ASSERT_TRUE(bytes) << bytes.error().display();

    const auto dir = std::filesystem::temp_directory_path();
    const auto stem = "orlith_zipfile_" + std::to_string(::getpid());
    const auto archive = dir / (stem + ".zip");
    const auto script = dir / (stem + ".py");
    std::ofstream(archive, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                                   static_cast<std::streamsize>(bytes->size()));
    std::ofstream(script) << LIST_ENTRIES;

    const std::string command = std::string(PYTHON) + " '" + script.string() + "' '" + archive.string() + "' 2>&1";
    std::string listing;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) listing.append(buf, n);
        EXPECT_EQ(::pclose(pipe), 0) << listing;
    } else {
        ADD_FAILURE() << "cannot run " << command;
    }
    std::filesystem::remove(archive);
    std::filesystem::remove(script);

    // compress_type 8 is deflate; create_system 3 is Unix.
    EXPECT_EQ(listing,
              "[Content_Types].xml (1980, 1, 1, 0, 0, 0) 0o100644 8 3\n"
              "_rels/.rels (1980, 1, 1, 0, 0, 0) 0o100644 8 3\n"
              "docProps/app.xml (1980, 1, 1, 0, 0, 0) 0o100644 8 3\n"
              "xl/workbook.xml (1980, 1, 1, 0, 0, 0) 0o100644 8 3\n"
              "xl/styles.xml (1980, 1, 1, 0, 0, 0) 0o100644 8 3\n");
}
