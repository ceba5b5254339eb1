#include "orlith_engine/sample.h"

#include <array>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "orlith_core/log.h"
#include "orlith_engine/session.h"

namespace orlith_engine::sample {
namespace {

using nlohmann::json;
using orlith_model::workbook::Workbook;

bool gradebook(Session& session) {
    const json values = json::array({
        json::array({"Student", "Essay", "Midterm", "Project", "Final", "Average", "Grade"}),
        json::array({"Amara Okafor", 92, 88, 95, 91}),
        json::array({"Bruno Keller", 78, 82, 74, 80}),
        json::array({"Chen Lindqvist", 85, 91, 89, 94}),
        json::array({"Dana Novak", 67, 72, 80, 70}),
        json::array({"Elif Yılmaz", 98, 95, 97, 99}),
        json::array({"Felix Brandt", 74, 69, 71, 77}),
        json::array({"Greta Moreau", 88, 84, 90, 86}),
        json::array({"Hugo Sandoval", 59, 64, 70, 62}),
    });
    bool ok = run(session, "range.setValues", {{"range", "A1"}, {"values", values}});
    for (int row = 2; row <= 9; ++row) {
        ok &= run(session, "cell.set", {{"cell", fmt::format("F{}", row)}, {"input", fmt::format("=AVERAGE(B{0}:E{0})", row)}});
        ok &= run(session, "cell.set",
                  {{"cell", fmt::format("G{}", row)},
                   {"input", fmt::format(R"(=IFS(F{0}>=90,"A",F{0}>=80,"B",F{0}>=70,"C",F{0}>=60,"D",TRUE,"F"))", row)}});
    }
    ok &= run(session, "home.numberFormat", {{"range", "F2:F9"}, {"code", "0.0"}});
    ok &= run(session, "insert.table", {{"range", "A1:G9"}, {"style", "TableStyleLight9"}, {"name", "Grades"}});
    ok &= run(session, "home.columnWidth", {{"cols", "A:A"}, {"width", 120}});
    // A header's text beside its filter button.
    ok &= run(session, "home.columnWidth", {{"cols", "B:G"}, {"width", 84}});
    ok &= run(session, "home.conditionalFormat",
              {{"range", "G2:G9"},
               {"rule", {{"type", "cellIs"}, {"operator", "equal"}, {"value", "A"}, {"preset", "greenFillDarkGreenText"}}}});
    ok &= run(session, "home.conditionalFormat",
              {{"range", "F2:F9"}, {"rule", {{"type", "dataBar"}, {"color", "#63BE7B"}}}});
    return ok;
}

struct Entry {
    std::string_view name;
    std::string_view sheet;
    std::string_view title;
    Script script;
};

constexpr std::array<Entry, 3> SAMPLES{{
    {"sales", "Sales", "Quarterly Sales Dashboard", sales},
    {"budget", "Budget", "Household Budget", budget},
    {"grades", "Grades", "Gradebook", gradebook},
}};

const Entry* find(std::string_view name) {
    for (const Entry& entry : SAMPLES)
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace

bool run(Session& session, std::string_view id, json params) {
    auto result = session.execute(id, std::move(params));
    if (result) return true;
    orlith_core::log::emit(orlith_core::log::Level::Warn, "orlith_engine::sample",
                           [&] { return fmt::format("sample: {} failed: {}", id, result.error().message()); });
    return false;
}

std::optional<Workbook> build(std::string_view name) {
    const Entry* entry = find(name);
    if (entry == nullptr) return std::nullopt;
    return build_from(entry->sheet, std::string(entry->title), entry->script);
}

std::optional<Workbook> build_from(std::string_view sheet_name, std::string doc_title, Script script) {
    Session scratch;
    Workbook book = Workbook::make();
    book.sheet_mut(0)->name = std::string(sheet_name);
    scratch.docs.push_back(DocState::make(std::move(book), std::nullopt, std::move(doc_title)));
    scratch.active = scratch.docs.size() - 1;
    if (!script(scratch)) return std::nullopt;
    const DocState* doc = scratch.active_doc();
    if (doc == nullptr) return std::nullopt;
    Workbook finished = doc->wb.get();
    finished.active_sheet = 0;
    if (auto* sheet = finished.sheet_mut(0)) sheet->view_active = {};
    return finished;
}

std::string title(std::string_view name) {
    const Entry* entry = find(name);
    return std::string(entry != nullptr ? entry->title : "Sample");
}

}  // namespace orlith_engine::sample
