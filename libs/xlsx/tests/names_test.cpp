#include <gtest/gtest.h>

#include <string>

#include "orlith_xlsx/package/names.h"

using namespace orlith_xlsx::package;

TEST(PartNames, LookupKeyFoldsAsciiCaseAndSlashesOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"XL/Styles.xml", "xl/styles.xml"},
        {"xl\\worksheets\\sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"//xl/workbook.xml", "xl/workbook.xml"},
        {"\\xl\\workbook.xml", "xl/workbook.xml"},
        {"xl/\xC3\x9C" "ber.XML", "xl/\xC3\x9C" "ber.xml"},  // Ü stays
        {"///", ""},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(normalize(name), key) << name;
}

TEST(PartNames, TargetsResolveWithinThePackage) {
    struct Case {
        std::string base, target, want;
    };
    const Case cases[] = {
        {"xl", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/worksheets", "../drawings/drawing1.xml", "xl/drawings/drawing1.xml"},
        {"xl", "/xl/styles.xml", "xl/styles.xml"},
        {"", "xl/workbook.xml", "xl/workbook.xml"},
        {"xl/worksheets", "./sheet2.xml#A1", "xl/worksheets/sheet2.xml"},
        {"xl/worksheets", "../../../theme.xml", "theme.xml"},
        {"xl", "", "xl"},
        {"xl", "#anchor", "xl"},
        {"xl/worksheets", "../../../x.xml", "x.xml"},
        {"xl/worksheets", "..\\drawings\\drawing1.xml", "xl/drawings/drawing1.xml"},
        {"xl/worksheets", "\\xl\\media\\a.png", "xl/media/a.png"},
        {"xl//worksheets/", "a//b/./c/", "xl/worksheets/a/b/c"},
        {"xl", "a#b/../c", "xl/a"},
    };
    for (const Case& c : cases) EXPECT_EQ(resolve(c.base, c.target), c.want) << c.base << " + " << c.target;
}

TEST(PartNames, SplitDirCutsAtTheLastSlash) {
    struct Case {
        std::string name, folder, file;
    };
    const Case cases[] = {
        {"xl/workbook.xml", "xl", "workbook.xml"},
        {"/xl/worksheets/sheet1.xml", "xl/worksheets", "sheet1.xml"},
        {"workbook.xml", "", "workbook.xml"},
        {"", "", ""},
        {"xl/", "xl", ""},
    };
    for (const Case& c : cases) {
        const auto [folder, file] = split_dir(c.name);
        EXPECT_EQ(folder, c.folder) << c.name;
        EXPECT_EQ(file, c.file) << c.name;
    }
}
