#include <gtest/gtest.h>

#include <string>

#include "orlith_xlsx/sheet_read/password.h"
#include "parsed.h"

using namespace orlith_xlsx;
using orlith_model::password::Iterated;
using orlith_model::password::PasswordHash;

namespace {

std::string show(const std::optional<PasswordHash>& hash) {
    if (!hash) return "none";
    if (const auto* legacy = std::get_if<std::uint16_t>(&*hash)) return "legacy " + std::to_string(*legacy);
    const Iterated& it = std::get<Iterated>(*hash);
    return "iterated [" + it.algorithm + "] [" + it.hash + "] [" + it.salt + "] " + std::to_string(it.spin_count);
}

}  // namespace

TEST(Password, AttributeNamesTakeThePrefix) {
    EXPECT_EQ(sheet_read::password_attr("", "algorithmName"), "algorithmName");
    EXPECT_EQ(sheet_read::password_attr("workbook", "algorithmName"), "workbookAlgorithmName");
    EXPECT_EQ(sheet_read::password_attr("workbook", "password"), "workbookPassword");
}

TEST(Password, ReadsIteratedThenLegacyHashes) {
    const struct {
        std::string_view el;
        std::string_view prefix;
        std::string expected;
    } cases[] = {
        {R"(<p algorithmName="SHA-512" hashValue="aA==" saltValue="bB==" spinCount="100000"/>)", "",
         "iterated [SHA-512] [aA==] [bB==] 100000"},
        {R"(<p hashValue="h" spinCount="x" password="C0DE"/>)", "", "iterated [] [h] [] 0"},
        {R"(<p password="C0DE"/>)", "", "legacy 49374"},
        {R"(<p password=" +00c0de "/>)", "", "legacy 49374"},
        {R"(<p password="10000"/>)", "", "iterated [] [] [] 0"},
        {R"(<p password="+"/>)", "", "iterated [] [] [] 0"},
        {R"(<p password=""/>)", "", "iterated [] [] [] 0"},
        {R"(<p/>)", "", "none"},
        {R"(<p workbookPassword="C0DE"/>)", "workbook", "legacy 49374"},
        {R"(<p algorithmName="SHA-512" hashValue="h"/>)", "workbook", "none"},
        {R"(<p workbookAlgorithmName="SHA-512" workbookSpinCount="7"/>)", "workbook", "iterated [SHA-512] [] [] 7"},
    };
    for (const auto& c : cases) EXPECT_EQ(show(sheet_read::read_password(parsed(c.el), c.prefix)), c.expected) << c.el;
}
