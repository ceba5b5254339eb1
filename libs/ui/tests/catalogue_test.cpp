#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>

#include "catalogue_file.h"
#include "orlith_ui/i18n/language.h"

namespace catalogue = orlith_ui::i18n::catalogue;
using orlith_ui::i18n::Language;

// Counts this thread's heap allocations, to show that a lookup makes none.
namespace {
thread_local std::size_t allocations = 0;
}

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::vector<catalogue::Row> read_catalogue() {
    std::ifstream in(ORLITH_I18N_CATALOGUE, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto rows = catalogue::read(text.str());
    if (!rows) ADD_FAILURE() << rows.error();
    return rows ? std::move(rows.value()) : std::vector<catalogue::Row>{};
}

std::size_t column(Language language) { return static_cast<std::size_t>(language) - 1; }

}  // namespace

// The counts that the translation tables are written against.
TEST(Catalogue, HoldsTheKeysOfEveryTableInTheirGroups) {
    const std::vector<catalogue::Row> rows = read_catalogue();
    ASSERT_EQ(rows.size(), 957u);
    struct Counts {
        std::size_t keys = 0, line_feeds = 0, ellipses = 0, colons = 0;
    };
    Counts group1, portuguese, czech;
    std::array<std::size_t, catalogue::GROUPS> groups{};
    for (const catalogue::Row& row : rows) {
        EXPECT_GE(row.key.size(), 2u) << row.key;
        EXPECT_LE(row.key.size(), 77u) << row.key;
        ++groups[row.group - 1];
        const auto count = [&](Counts& counts) {
            ++counts.keys;
            counts.line_feeds += row.key.find('\n') != std::string::npos;
            counts.ellipses += row.key.ends_with("…");
            counts.colons += row.key.ends_with(":");
        };
        if (row.group == 1) count(group1);
        if (catalogue::holds(row.group, column(Language::Portuguese))) count(portuguese);
        if (catalogue::holds(row.group, column(Language::Czech))) count(czech);
    }
    EXPECT_EQ(groups, (std::array<std::size_t, catalogue::GROUPS>{398, 120, 409, 3, 27}));
    EXPECT_EQ(group1.line_feeds, 63u);
    EXPECT_EQ(group1.ellipses, 24u);
    EXPECT_EQ(portuguese.keys, 930u);
    EXPECT_EQ(portuguese.line_feeds, 70u);
    EXPECT_EQ(portuguese.ellipses, 38u);
    EXPECT_EQ(portuguese.colons, 95u);
    EXPECT_EQ(czech.keys, 518u);
    EXPECT_EQ(czech.line_feeds, 70u);
    EXPECT_EQ(czech.ellipses, 33u);
}

// Every key in every language: the catalogue's text where it has one, else the
// English; and no lookup allocates.
TEST(Catalogue, EveryLookupGivesTheCataloguesTextWithoutAllocating) {
    const std::vector<catalogue::Row> rows = read_catalogue();
    ASSERT_FALSE(rows.empty());
    std::vector<std::string_view> shown;
    shown.reserve(rows.size() * Language::COUNT);
    const std::size_t before = allocations;
    for (const catalogue::Row& row : rows)
        for (std::size_t i = 0; i < Language::COUNT; ++i)
            shown.push_back(Language(static_cast<Language::Value>(i)).tr(row.key));
    EXPECT_EQ(allocations, before);

    std::size_t at = 0;
    for (const catalogue::Row& row : rows) {
        const std::string_view english = std::string_view(row.key).substr(row.key.rfind('|') + 1);
        for (std::size_t i = 0; i < Language::COUNT; ++i, ++at) {
            const Language language(static_cast<Language::Value>(i));
            const std::string_view expected =
                language == Language::English || row.texts[column(language)].empty() ? english
                                                                                       : row.texts[column(language)];
            EXPECT_EQ(shown[at], expected) << language.code() << " " << row.key;
        }
    }
}
