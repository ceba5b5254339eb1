#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_engine/io/save.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/package/package.h"

namespace {

using namespace orlith_engine;
using orlith_core::value::Value;

std::string sheet_part(const std::vector<std::uint8_t>& bytes) {
    auto opened = orlith_xlsx::package::Package::open(bytes);
    if (!opened) return "not a package";
    auto part = opened->read_limited("xl/worksheets/sheet1.xml", 1 << 20);
    return part && *part ? **part : "no sheet part";
}

}  // namespace

// openpyxl writes formulas without the dynamic-array mark: each shows its own row's
// value, as the programs that read such files show it, and is saved as it was read.
TEST(OpenLegacyFormulas, AreasMeetTheirRowAndSaveAsRead) {
    Session session;
    const std::string path = ORLITH_TESTS_DIR "/../../xlsx/tests/fixtures/openpyxl_legacy.xlsx";
    ASSERT_TRUE(session.execute("file.open", {{"path", path}}));
    const auto& book = *session.docs[0].wb;
    const auto& sheet = *book.sheets[0];
    EXPECT_TRUE(sheet.spill_ranges->empty());
    const struct {
        std::uint32_t col;
        const char* formula;
        Value value;
        const char* saved;
    } cases[] = {
        {2, "@A1:A3*2", Value::number(40), "<f>A1:A3*2</f>"},
        {3, "@Price*2", Value::number(40), "<f>Price*2</f>"},
        {4, "SUM(A1:A3)", Value::number(60), "<f>SUM(A1:A3)</f>"},
        {5, "CONCATENATE(@A1:A3)", Value::from("20"), "<f>CONCATENATE(A1:A3)</f>"},
    };
    const auto bytes = io::save_bytes(book, "legacy.xlsx");
    ASSERT_TRUE(bytes.ok());
    const std::string saved = sheet_part(*bytes);
    EXPECT_EQ(saved.find(" cm="), std::string::npos) << saved;
    for (const auto& c : cases) {
        const auto* cell = sheet.cells.get(1, c.col);
        ASSERT_TRUE(cell && cell->formula) << c.formula;
        EXPECT_EQ(cell->formula.text(), c.formula);
        EXPECT_EQ(sheet.value(1, c.col), c.value) << c.formula;
        EXPECT_NE(saved.find(c.saved), std::string::npos) << c.saved << " in " << saved;
    }
    EXPECT_EQ(sheet.value(2, 2), Value()) << "nothing spills below";
}
