/*
 * Compares the spelling command table with a hand-written copy, row by row and in order, so that a
 * change to an id, label, shortcut or flag has to be made in both places.
 */
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/spelling.h"
#include "row_table.h"

namespace {

namespace cmd = orlith_engine::cmd;

// An empty `menu` means the command has no menu place, and an empty `shortcut` that it has no key.
struct Row {
    std::string_view id;
    std::string_view label;
    std::vector<std::string_view> menu;
    std::optional<std::string_view> shortcut;
    bool journaled;
    bool undoable;
    std::string_view params;
};

// Must stay above the table: EXPECTED copies it during start-up, and globals of one source file
// are initialised in the order they are written.
const std::vector<std::string_view> PROOFING = {"Review", "Proofing"};

const Row EXPECTED[] = {
    {"review.spelling", "Spelling", PROOFING, "F7", false, false,
     "{range?, sheet?} \u2192 misspelled words with cells and suggestions"},
    {"review.addToDictionary", "Add to Dictionary", {}, std::nullopt, true, false, "{word}"},
    {"review.changeSpelling", "Change", {}, std::nullopt, true, true, "{cell, word, to, all?: bool}"},
    {"review.thesaurus", "Thesaurus", PROOFING, std::nullopt, false, false,
     "{word} \u2192 related words (words sharing the stem in the dictionary)"},
};

TEST(SpellingRows, EveryRowMatchesItsEntryInOrder) {
    const std::vector<cmd::CommandSpec> rows = cmd::spelling::specs();
    // The lambda compares the shortcut and flags, and requires each row to be enabled by the same
    // `has_doc` check.
    orlith_engine::testing::expect_rows_in_order(
        rows, std::span<const Row>(EXPECTED), [](const cmd::CommandSpec& row, const Row& want) {
            EXPECT_EQ(row.shortcut, want.shortcut) << row.id;
            EXPECT_EQ(row.enabled, cmd::has_doc) << row.id;
            EXPECT_EQ(row.journaled, want.journaled) << row.id;
            EXPECT_EQ(row.undoable, want.undoable) << row.id;
        });
    EXPECT_EQ(rows.size(), std::size(EXPECTED));
}

}  // namespace
