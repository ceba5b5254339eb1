/*
 * Checks the table of key sequences and the queries over it. One test walks all rows for
 * duplicates, dead ends and missing targets; the other asks in both directions, from a target to
 * its sequences or badge and from a sequence to its row or to longer ones. The step logic and the
 * badges on screen rest on these answers.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "orlith_ui/keytips/keytip_table.h"

namespace table = orlith_ui::keytips::keytip_table;
using Kind = table::Kind;
using Seqs = std::vector<std::string_view>;

TEST(KeyTipTable, RowsAreUniqueAndEveryGroupLeadsOn) {
    std::map<Kind, int> kinds;
    std::set<std::string_view> seen;
    for (const table::Row& row : table::rows()) {
        ++kinds[row.kind];
        // The second member of insert's result is false when the sequence was already in the set.
        EXPECT_TRUE(seen.insert(row.sequence).second) << row.sequence << " twice";
        if (row.kind == Kind::Group) EXPECT_TRUE(table::has_deeper(row.sequence)) << row.sequence;
        else EXPECT_FALSE(row.target.empty()) << row.sequence;
    }
    // Adding or removing a row means changing its kind's count here; the counts add up to 365.
    const std::map<Kind, int> expected = {{Kind::Command, 223}, {Kind::Dialog, 40},
                                          {Kind::CommandIfRegistered, 36}, {Kind::Group, 33},
                                          {Kind::Focus, 22}, {Kind::Tab, 11}};
    EXPECT_EQ(kinds, expected);
}

TEST(KeyTipTable, Queries) {
    // The vectors are compared in order, so "HVS" has to come before "ES".
    EXPECT_EQ(table::sequences_for("dialog:pasteSpecial"), (Seqs{"HVS", "ES"}));
    EXPECT_EQ(table::sequences_for("view.gridlines"), (Seqs{"WVG", "PVG"}));
    EXPECT_EQ(table::sequences_for("dialog:spelling"), (Seqs{"RS"}));
    EXPECT_EQ(table::sequences_for("spelling"), Seqs{}) << "a dialog is named with its prefix";
    EXPECT_EQ(table::sequences_for("Home"), Seqs{}) << "tab rows are not targets";

    // The badge is given with the letters already typed. It is the longest start shared by the
    // target's rows below those letters, and there is none if that adds nothing to them.
    EXPECT_EQ(table::control_badge("H", "home.autofitColumnWidth"), "HOI");
    EXPECT_EQ(table::control_badge("", "home.autofitColumnWidth"), std::nullopt);
    EXPECT_EQ(table::control_badge("H", "home.borders"), "HB") << "the common prefix of 17 rows";
    EXPECT_EQ(table::control_badge("HB", "home.borders"), std::nullopt) << "the rows part right after HB";
    EXPECT_EQ(table::control_badge("HB", "home.drawBorder"), std::nullopt);
    EXPECT_EQ(table::control_badge("N", "home.bold"), std::nullopt);

    const std::vector<std::string_view> borders = {"home.borders"};
    const std::vector<std::string_view> conditional = {"home.conditionalFormat", "home.clearRules",
                                                       "home.manageRules"};
    const std::vector<std::string_view> pictures = {"insert.picture"};
    EXPECT_EQ(table::anchor_badge("H", borders), "HB");
    EXPECT_EQ(table::anchor_badge("H", conditional), "HL") << "HF reaches only one of them";
    EXPECT_EQ(table::anchor_badge("N", pictures), "NP");
    EXPECT_EQ(table::anchor_badge("", pictures), std::nullopt);
    EXPECT_EQ(table::anchor_badge("A", pictures), "AF") << "the group one letter on";

    const std::vector<std::string_view> format_menu = {"home.autofitColumnWidth", "dialog:rowHeight",
                                                       "dialog:formatCells"};
    const std::vector<std::string_view> page = {"pageLayout.margins", "dialog:pageSetup"};
    // Three ids give two sequences, each one letter longer than what is typed.
    EXPECT_EQ(table::group_extension("H", format_menu), (std::vector<std::string>{"HO", "HF"}));
    EXPECT_EQ(table::group_extension("P", page), (std::vector<std::string>{"PM", "PS"}));

    EXPECT_TRUE(table::is_group_level("HF")) << "no row, deeper rows";
    EXPECT_FALSE(table::is_group_level("H")) << "a tab row";
    EXPECT_FALSE(table::is_group_level("E"));
    EXPECT_TRUE(table::is_group_level("HB"));
    EXPECT_FALSE(table::is_group_level("ZZ"));

    // ASSERT, because the next line reads through the result.
    ASSERT_TRUE(table::lookup("JI"));
    EXPECT_EQ(table::lookup("JI")->target, "Draw");
    // No row for J, yet longer sequences exist: this pair of answers is what tells a waiting
    // letter from a wrong one.
    EXPECT_FALSE(table::lookup("J"));
    EXPECT_TRUE(table::has_deeper("J"));
    EXPECT_EQ(table::tab_sequence("Home"), "H");
    EXPECT_EQ(table::tab_sequence("Automate"), "Y2");
    EXPECT_EQ(table::tab_sequence("Table Design"), std::nullopt);
}
