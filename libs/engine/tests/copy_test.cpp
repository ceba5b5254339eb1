#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "edit_fixture.h"
#include "sheet_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_engine::testing::run;
using orlith_engine::testing::cell;
using orlith_engine::testing::fill;
using orlith_engine::testing::range;
using orlith_engine::testing::Value;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

Session session_with(Workbook book = Workbook::make()) {
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    return session;
}

// A sheet whose used range is exactly `used` (its two corners hold numbers).
Workbook used_over(std::string_view used) {
    Workbook book = Workbook::make();
    const auto r = range(used);
    book.sheet_mut(0)->set_value(r.start.row, r.start.col, Value::number(1));
    book.sheet_mut(0)->set_value(r.end.row, r.end.col, Value::number(2));
    return book;
}

std::string copied_range(Session& session, std::string_view id, json params) {
    auto result = cmd::execute_with(cmd::edit::specs(), session, id, std::move(params));
    return result ? result->at("range").get<std::string>() : "error: " + result.error().message();
}

TEST(Copy, WholeRowsAndColumnsAreCutToTheUsedRange) {
    struct Case {
        std::string_view used;  // "" for an empty sheet
        std::string_view range;
        std::string_view copied;
    };
    const Case cases[] = {
        {"B2:D10", "A:A", "A1:A10"}, {"", "3:5", "A3"},       {"C3:F20", "A:B", "A1:B20"},
        {"C3:F20", "3:5", "A3:F5"},  {"C3:F20", "H:H", "H1:H20"}, {"C3:F20", "B2:Z99", "B2:Z99"},
        {"C3:F20", "30:31", "A30:F30"},
    };
    for (const Case& c : cases) {
        Session session = session_with(c.used.empty() ? Workbook::make() : used_over(c.used));
        EXPECT_EQ(copied_range(session, "edit.copy", {{"range", c.range}}), c.copied) << c.used << " " << c.range;
        EXPECT_EQ(session.clipboard->first, range(c.range)) << c.range;
    }
}

TEST(Copy, SharesTheDocumentsSnapshotAndKeepsItThroughLaterEdits) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->set_value(0, 0, Value::number(1));
    book.sheet_mut(0)->set_value(0, 1, Value::from("x"));
    Session session = session_with(std::move(book));
    EXPECT_EQ(run(session, "edit.copy", {{"range", "A1:B1"}}), R"({"range":"A1:B1","text":"1\tx\n"})");
    const DocState& doc = *session.active_doc();
    ASSERT_TRUE(session.clipboard);
    EXPECT_TRUE(session.clipboard->wb.ptr_eq(doc.wb));
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_FALSE(session.clipboard->cut);
    EXPECT_EQ(session.clipboard->uid, doc.uid);
    EXPECT_TRUE(session.clipboard->areas.empty());

    EXPECT_EQ(run(session, "cell.set", {{"cell", "A1"}, {"value", 5}}), R"({"cell":"A1","value":"5"})");
    EXPECT_EQ(session.clipboard->wb->sheet(0)->value(0, 0), Value::number(1));
    EXPECT_EQ(session.clipboard->text, "1\tx\n");
}

TEST(Copy, SeveralRangesAreSlidTogetherIntoOneBlock) {
    Workbook book = Workbook::make();
    fill(*book.sheet_mut(0), "A1:A3");
    fill(*book.sheet_mut(0), "C1:C3");
    book.sheet_mut(0)->set_value(0, 1, Value::from("between"));
    Session session = session_with(std::move(book));
    EXPECT_EQ(run(session, "edit.copy", {{"range", "C1:C3,A1:A3"}}),
              R"({"range":"A1:B3","text":"1\t1\n2\t2\n3\t3\n"})");
    const auto& clip = *session.clipboard;
    EXPECT_FALSE(clip.wb.ptr_eq(session.active_doc()->wb));
    ASSERT_EQ(clip.areas.size(), 2u);
    EXPECT_EQ(clip.areas[0], range("C1:C3"));
    EXPECT_EQ(clip.first, range("C1:C3"));
    // The document keeps what lay between the ranges.
    EXPECT_EQ(session.active_doc()->wb->sheet(0)->value(0, 1), Value::from("between"));
}

TEST(Copy, RefusalsKeepTheEarlierClipboard) {
    const std::string multiple = "error: This action won't work on multiple selections.";
    struct Case {
        std::string_view id;
        std::string_view range;
    };
    const Case cases[] = {{"edit.copy", "A1:A3,C2:C4"}, {"edit.cut", "A1:A3,C1:C3"}, {"edit.copy", "A1:A3,A2:A4"}};
    for (const Case& c : cases) {
        Session session = session_with();
        ASSERT_EQ(copied_range(session, "edit.cut", {{"range", "B7"}}), "B7");
        EXPECT_EQ(run(session, c.id, {{"range", c.range}}), multiple) << c.id << " " << c.range;
        EXPECT_EQ(session.clipboard->range, range("B7")) << c.range;
        EXPECT_TRUE(session.clipboard->cut) << c.range;
    }
}

TEST(Copy, HtmlIsOfferedOnlyForTrueAndSmallRanges) {
    for (const json& html : {json("true"), json(1), json(true)}) {
        Session session = session_with();
        const auto result = cmd::edit::copy(session, {{"range", "A1:A10001"}, {"html", html}});
        ASSERT_TRUE(result);
        EXPECT_FALSE(result->contains("html")) << html.dump();
    }
    Session session = session_with();
    const auto small = cmd::edit::copy(session, {{"range", "A1:B2"}, {"html", true}});
    ASSERT_TRUE(small);
    ASSERT_TRUE(small->contains("html"));
    EXPECT_NE(small->at("html").get<std::string>().find("<table"), std::string::npos);
    EXPECT_FALSE(cmd::edit::copy(session, {{"range", "A1:B2"}})->contains("html"));
}

TEST(Copy, WithoutADocumentFails) {
    Session session;
    const auto result = cmd::edit::copy(session, {{"range", "A1"}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "no workbook open");
}

TEST(ClearClipboard, EmptiesTheClipboardAndThePainter) {
    Session session = session_with();
    EXPECT_EQ(run(session, "edit.clearClipboard", json::object()), "null");
    ASSERT_EQ(copied_range(session, "edit.copy", {{"range", "A1"}}), "A1");
    session.painter.emplace();
    EXPECT_EQ(run(session, "edit.clearClipboard", json::object()), "null");
    EXPECT_FALSE(session.clipboard);
    EXPECT_FALSE(session.painter);
}

}  // namespace
