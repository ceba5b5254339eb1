#include <gtest/gtest.h>
#include <sched.h>
#include <zip.h>

#include <ctime>
#include <string>
#include <vector>

#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/write/rels.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::write;

namespace {

constexpr std::string_view DECL = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The parts of a small save, added in a writer's order rather than the archive's.
Out sample_out() {
    Out out;
    out.default_type("rels", "application/vnd.openxmlformats-package.relationships+xml");
    out.default_type("xml", "application/xml");
    out.part("xl/theme/theme1.xml", "<theme/>", "application/vnd.openxmlformats-officedocument.theme+xml");
    out.part("xl/styles.xml", "<styleSheet/>", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
    out.part("docProps/app.xml", "<Properties/>", "application/vnd.openxmlformats-officedocument.extended-properties+xml");
    out.part("_rels/.rels", "<Relationships/>");
    out.part("xl/_rels/workbook.xml.rels", "<Relationships/>");
    out.part("DocProps/odd.xml", "<odd/>");
    out.part("xl/workbook.xml", "<workbook/>");
    out.part("docProps/custom.xml", "<kept/>");
    return out;
}

}  // namespace

TEST(PackageWrite, RelationshipsNumberAndEscape) {
    Rels rels;
    EXPECT_EQ(rels.xml(), std::string(DECL) +
                              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                              "</Relationships>");

    const std::vector<std::string> ids = {
        rels.add("worksheet", "worksheets/sheet1.xml"),
        rels.add_uri("http://schemas.microsoft.com/office/2017/10/relationships/person", "persons/person.xml"),
        rels.add("vbaProject", "vbaProject.bin"),
        rels.add("styles", "styles.xml"),
        rels.add("core-properties", "docProps/core.xml"),
        rels.add_external("hyperlink", "http://x.test/?a=1&b=\"2\""),
        // A kept type holding markup characters is escaped once, not twice.
        rels.add_raw("urn:kept?a=1&b=\"2\"", "kept/x.xml", false),
        rels.add_raw("urn:kept?a=1&b=\"2\"", "https://x.test/&", true),
        rels.add("styles", "styles.xml"),
    };
    EXPECT_EQ(ids, (std::vector<std::string>{"rId1", "rId2", "rId3", "rId4", "rId5", "rId6", "rId7", "rId8", "rId9"}));
    const std::string office = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    EXPECT_EQ(rels.xml(),
              std::string(DECL) +
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"" + office + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                  "<Relationship Id=\"rId2\" Type=\"http://schemas.microsoft.com/office/2017/10/relationships/person\""
                  " Target=\"persons/person.xml\"/>"
                  "<Relationship Id=\"rId3\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\""
                  " Target=\"vbaProject.bin\"/>"
                  "<Relationship Id=\"rId4\" Type=\"" + office + "styles\" Target=\"styles.xml\"/>"
                  "<Relationship Id=\"rId5\""
                  " Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\""
                  " Target=\"docProps/core.xml\"/>"
                  "<Relationship Id=\"rId6\" Type=\"" + office + "hyperlink\""
                  " Target=\"http://x.test/?a=1&amp;b=&quot;2&quot;\" TargetMode=\"External\"/>"
                  "<Relationship Id=\"rId7\" Type=\"urn:kept?a=1&amp;b=&quot;2&quot;\" Target=\"kept/x.xml\"/>"
                  "<Relationship Id=\"rId8\" Type=\"urn:kept?a=1&amp;b=&quot;2&quot;\" Target=\"https://x.test/&amp;\""
                  " TargetMode=\"External\"/>"
                  "<Relationship Id=\"rId9\" Type=\"" + office + "styles\" Target=\"styles.xml\"/>"
                  "</Relationships>");
}

TEST(PackageWrite, ContentTypesListDefaultsByExtensionThenOverrides) {
    Out out;
    out.default_type("xml", "application/xml");
    out.default_type("png", "image/png");
    out.default_type("vml", "application/vnd.openxmlformats-officedocument.vmlDrawing");
    out.default_type("rels", "application/vnd.openxmlformats-package.relationships+xml");
    out.default_type("png", "image/other");
    out.part("xl/workbook.xml", "", "application/vnd.ms-excel.sheet.macroEnabled.main+xml");
    out.part("xl/_rels/workbook.xml.rels", "");
    out.part("xl/a&b.xml", "", "type/\"quoted\"");
    EXPECT_EQ(out.content_types(),
              std::string(DECL) +
                  "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                  "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"vml\" ContentType=\"application/vnd.openxmlformats-officedocument.vmlDrawing\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.ms-excel.sheet.macroEnabled.main+xml\"/>"
                  "<Override PartName=\"/xl/a&amp;b.xml\" ContentType=\"type/&quot;quoted&quot;\"/>"
                  "</Types>");
}

TEST(PackageWrite, ArchiveOrderAndEntrySettings) {
    const Out out = sample_out();
    const auto bytes = out.archive();
    ASSERT_TRUE(bytes) << bytes.error().display();
    const auto again = out.archive();
    ASSERT_TRUE(again);
    EXPECT_EQ(*bytes, *again);

    // Every entry reads back through the package reader.
    auto package = package::Package::open(*bytes);
    ASSERT_TRUE(package);
    for (const Out::Part& part : out.parts) {
        const auto text = package->read_limited(part.name, package::MAX_PART);
        ASSERT_TRUE(text && *text) << part.name;
        EXPECT_EQ(**text, part.bytes);
    }
    const auto types = package->read_limited("[Content_Types].xml", package::MAX_PART);
    ASSERT_TRUE(types && *types);
    EXPECT_EQ(**types, out.content_types());

    std::tm epoch{};
    epoch.tm_year = 80;
    epoch.tm_mday = 1;
    epoch.tm_isdst = -1;
    const std::time_t dos_epoch = std::mktime(&epoch);  // libzip reads DOS times as local time

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr) << zip_error_strerror(&error);
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(archive, index, 0, &stat), 0);
        names.push_back(stat.name);
        EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE) << stat.name;
        EXPECT_EQ(stat.encryption_method, ZIP_EM_NONE) << stat.name;
        EXPECT_EQ(stat.mtime, dos_epoch) << stat.name;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        ASSERT_EQ(zip_file_get_external_attributes(archive, index, 0, &system, &attributes), 0);
        EXPECT_EQ(system, ZIP_OPSYS_UNIX) << stat.name;
        EXPECT_EQ(attributes, 0100644u << 16) << stat.name;
        zip_uint32_t comment_length = 1;
        zip_file_get_comment(archive, index, &comment_length, 0);
        EXPECT_EQ(comment_length, 0u) << stat.name;
    }
    zip_discard(archive);
    EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "docProps/app.xml",
                                               "docProps/custom.xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                               "xl/theme/theme1.xml", "xl/styles.xml", "DocProps/odd.xml"}));
}

TEST(PackageWrite, DuplicatePartNameFailsTheSave) {
    Out out;
    out.part("xl/a.xml", "<a/>");
    out.part("xl/b.xml", "<b/>");
    out.part("xl/a.xml", "<again/>");
    const auto bytes = out.archive();
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().kind, IoError::Kind::Zip);

    // The archive keeps its first failure.
    auto zip = package::ZipOut::make();
    ASSERT_TRUE(zip.add("a", "1"));
    EXPECT_FALSE(zip.add("a", "2"));
    EXPECT_FALSE(zip.add("b", "3"));
    EXPECT_FALSE(std::move(zip).finish());
}

TEST(PackageWrite, StoredEntriesReadBackAsWritten) {
    const std::string text(4096, 'a');
    auto zip = package::ZipOut::make(package::ZipOut::Entries::Stored);
    ASSERT_TRUE(zip.add("xl/a.xml", text));
    auto bytes = std::move(zip).finish();
    ASSERT_TRUE(bytes);
    EXPECT_GT(bytes->size(), text.size());

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr) << zip_error_strerror(&error);
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, 0, 0, &stat), 0);
    EXPECT_EQ(stat.comp_method, ZIP_CM_STORE);
    std::string read(text.size(), '\0');
    zip_file_t* file = zip_fopen_index(archive, 0, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(zip_fread(file, read.data(), read.size()), static_cast<zip_int64_t>(text.size()));
    zip_fclose(file);
    zip_discard(archive);
    EXPECT_EQ(read, text);
}

TEST(PackageWrite, LargeAndSmallPartsReadBackAsWritten) {
    // Several large parts deflate at once; each must land in its own entry, whole.
    auto text = [](std::size_t size, unsigned seed) {
        std::string t;
        t.reserve(size);
        for (unsigned n = seed; t.size() < size; n = n * 1103515245u + 12345u)
            t += "<c r=\"A" + std::to_string(n % 100'000) + "\"><v>" + std::to_string(n >> 7) + "</v></c>";
        t.resize(size);
        return t;
    };
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"xl/worksheets/sheet1.xml", text(300'000, 1)}, {"xl/small.xml", "<a/>"},
        {"xl/worksheets/sheet2.xml", text(700'000, 2)}, {"xl/empty.xml", ""},
        {"xl/worksheets/sheet3.xml", text(400'000, 3)}, {"xl/worksheets/sheet4.xml", text(300'001, 4)},
    };
    auto archive_of_parts = [&] {
        auto zip = package::ZipOut::make();
        for (const auto& [name, bytes] : parts) EXPECT_TRUE(zip.add(name, bytes));
        return std::move(zip).finish();
    };
    auto bytes = archive_of_parts();
    ASSERT_TRUE(bytes);

    // On one processor no helper thread starts; the archive must not change.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const auto alone = archive_of_parts();
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    ASSERT_TRUE(alone);
    EXPECT_TRUE(*alone == *bytes);

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes->data(), bytes->size(), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr) << zip_error_strerror(&error);
    ASSERT_EQ(zip_get_num_entries(archive, 0), static_cast<zip_int64_t>(parts.size()));
    for (zip_uint64_t i = 0; i < parts.size(); ++i) {
        const auto& [name, expected] = parts[i];
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(archive, i, 0, &stat), 0);
        EXPECT_EQ(stat.name, name);
        EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE) << name;
        EXPECT_EQ(stat.size, expected.size()) << name;
        if (expected.size() > 1000) {
            EXPECT_LT(stat.comp_size, stat.size) << name;
        }
        // Reading to the end checks the stored CRC.
        std::string read(expected.size() + 1, '\0');
        zip_file_t* file = zip_fopen_index(archive, i, 0);
        ASSERT_NE(file, nullptr) << name;
        EXPECT_EQ(zip_fread(file, read.data(), read.size()), static_cast<zip_int64_t>(expected.size())) << name;
        zip_fclose(file);
        read.resize(expected.size());
        EXPECT_TRUE(read == expected) << name;
    }
    zip_discard(archive);
}
