#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <charconv>

#include "orlith_core/decimal.h"
#include "orlith_xlsx/fmla/file_form.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "orlith_xlsx/xml/write.h"
#include "show_drawing.h"

// Every workbook of fixtures/manifest.txt (written by fixtures/make_fixtures.py from
// other programs' output) reads with the lines the manifest lists, its drawings too.
using namespace orlith_xlsx;
using orlith_model::workbook::Workbook;
using orlith_xlsx::testing::opt;
using orlith_xlsx::testing::show;
using orlith_xlsx::testing::show_data;

namespace {

const std::string FIXTURES = std::string(ORLITH_TESTS_DIR) + "/fixtures/";

using Lines = std::map<std::string, std::string>;

std::string fmt(float px) {
    std::string text = std::to_string(px);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string span(const std::optional<std::pair<std::uint32_t, std::uint32_t>>& s) {
    return s ? std::to_string(s->first) + "-" + std::to_string(s->second) : "none";
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : "|") + item;
    return out;
}

std::string a1s(const std::vector<orlith_core::addr::RangeRef>& ranges) {
    std::string out;
    for (const auto& r : ranges) out += (out.empty() ? "" : " ") + r.a1();
    return out;
}

// Pivot tables as "name source rows A,B:Months cols C values Sum(D) filters E=x;y", a
// filter that shows every item as "E=*" and an empty list as "-".
std::string describe_pivots(const std::vector<orlith_model::features::PivotTable>& pivots) {
    using namespace orlith_model::features;
    constexpr const char* GROUPS[] = {"", ":Years", ":Quarters", ":Months", ":Days"};
    constexpr const char* FUNCS[] = {"Sum", "Count", "Average", "Max",    "Min", "Product",
                                     "CountNumbers", "StdDev", "StdDevP", "Var", "VarP"};
    const auto fields = [&](const std::vector<PivotField>& list) {
        std::string out;
        for (const auto& f : list) out += (out.empty() ? "" : ",") + f.source_col + GROUPS[int(f.date_group)];
        return out.empty() ? "-" : out;
    };
    std::vector<std::string> tables;
    for (const auto& t : pivots) {
        std::string values;
        for (const auto& v : t.values) {
            values += (values.empty() ? "" : ",") + std::string(FUNCS[int(v.func)]) + "(" + v.source_col + ")";
        }
        std::string filters;
        for (const auto& f : t.filters) {
            std::string items = f.selected ? "" : "*";
            for (const auto& item : f.selected.value_or(std::vector<std::string>{})) {
                items += (items.empty() ? "" : ";") + item;
            }
            filters += (filters.empty() ? "" : " ") + f.source_col + "=" + items;
        }
        tables.push_back(t.name + " " + t.source + " rows " + fields(t.rows) + " cols " + fields(t.columns) + " values " +
                         (values.empty() ? "-" : values) + " filters " + (filters.empty() ? "-" : filters));
    }
    return joined(tables);
}

// The features the fixture generator writes, in the manifest's words.
void describe_features(const orlith_model::sheet::Sheet& s, const std::string& key, Lines& out) {
    using namespace orlith_model::features;
    constexpr const char* KINDS[] = {"cellIs",    "expression", "containsText", "notContainsText", "beginsWith",
                                     "endsWith",  "blanks",     "noBlanks",     "errors",          "noErrors",
                                     "duplicate", "unique",     "top10",        "aboveAverage",    "timePeriod",
                                     "colorScale", "dataBar",   "iconSet"};
    std::vector<std::string> rules;
    for (const auto& cf : s.cond_formats) {
        const auto* bar = std::get_if<CfRule::DataBar>(&cf.rule);
        rules.push_back(a1s(cf.ranges) + " " + KINDS[cf.rule.index()] + (bar && bar->gradient ? " gradient" : ""));
    }
    out[key + ".cf"] = joined(rules);
    std::vector<std::string> validations;
    constexpr const char* VALIDATION_KINDS[] = {"any", "whole", "decimal", "list", "date", "time", "length", "custom"};
    constexpr const char* ERROR_STYLES[] = {"stop", "warning", "information"};
    for (const auto& v : s.validations) {
        validations.push_back(a1s(v.ranges) + " " + VALIDATION_KINDS[int(v.kind)] + " " + v.f1 +
                              (v.kind == ValidationKind::List ? (v.in_cell_dropdown ? "" : " nodropdown")
                                                              : std::string(" ") + ERROR_STYLES[int(v.error_style)]));
    }
    out[key + ".validations"] = joined(validations);
    std::string filter = s.autofilter ? s.autofilter->range.a1() : "none";
    for (const auto& [column, criterion] : s.autofilter ? s.autofilter->criteria : ColumnCriteria{}) {
        filter += "; " + std::to_string(column) + ":";
        if (const auto* values = std::get_if<FilterCriterion::Values>(&criterion)) {
            for (const auto& v : values->values) filter += " " + v;
        }
    }
    out[key + ".filter"] = filter;
    std::vector<std::string> notes;
    for (const auto& [cell, c] : *s.comments) {
        notes.push_back(cell.a1() + " " + c.author + ": " + c.text + (c.visible ? " visible" : ""));
    }
    out[key + ".notes"] = joined(notes);
    const auto& p = s.print;
    std::string breaks;
    for (const auto b : p.row_breaks) breaks += " " + std::to_string(b);
    out[key + ".setup"] = std::string(p.orientation == Orientation::Landscape ? "landscape " : "portrait ") + p.paper +
                          " " + std::to_string(p.scale) + " fit " +
                          (p.fit_to ? std::to_string(p.fit_to->first) + "x" + std::to_string(p.fit_to->second) : "none") +
                          (p.gridlines ? " grid " : " ") + fmt(p.margins[0]) + " header " + p.header + " breaks" + breaks;
    out[key + ".protection"] =
        s.protection ? std::string("sheet") + (s.protection->format_cells ? " format_cells" : "") : "none";
    std::vector<std::string> tables;
    for (const auto& t : s.tables) {
        std::string columns;
        for (const auto& c : t.columns) columns += (columns.empty() ? "" : ",") + c.name;
        tables.push_back(std::to_string(t.id) + " " + t.name + " " + t.range.a1() + (t.header_row ? " header" : "") +
                         (t.totals_row ? " totals" : "") + (t.style.empty() ? "" : " " + t.style) + " " + columns);
    }
    out[key + ".tables"] = joined(tables);
    std::vector<std::string> lines;
    constexpr const char* SPARK_KINDS[] = {"line", "column", "winloss"};
    for (const auto& l : s.sparklines) {
        lines.push_back(l.cell.a1() + " " + l.source + " " + SPARK_KINDS[int(l.kind)] + (l.markers ? " markers" : ""));
    }
    out[key + ".sparklines"] = joined(lines);
    out[key + ".pivots"] = describe_pivots(s.pivots);
}

std::string shortest(double x) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, x).ptr;
    return std::string(text, end);
}

// A cell as the manifest writes it: "n:" numbers, "s:" texts, "b:" booleans, "e:"
// errors, "f:" formulas with a legacy array's range after them, "_" for no value.
std::string describe_cell(const orlith_model::cell::Cell& cell) {
    // A formula as the file holds it: an implied "@" is the file's own meaning.
    if (cell.formula) {
        return "f:" + fmla::from_file(fmla::to_file(cell.formula.formula())) +
               (cell.formula.array() ? " [" + cell.formula.array()->a1() + "]" : "");
    }
    const auto& v = cell.value;
    if (v.is_number()) return "n:" + shortest(v.as_number());
    if (v.is_text()) return "s:" + std::string(v.as_text());
    if (v.is_bool()) return v.as_bool() ? "b:TRUE" : "b:FALSE";
    if (v.is_error()) return "e:" + v.display();
    return "_";
}

// A manifest cell line in the form describe_cell gives: numbers printed as ours,
// formulas in program form, array ranges as the model writes them.
std::string expected_cell(const std::string& line) {
    if (line.starts_with("n:")) {
        const auto number = orlith_core::num::read_decimal(std::string_view(line).substr(2));
        return number ? "n:" + shortest(*number) : line;
    }
    if (!line.starts_with("f:")) return line;
    std::string text = line.substr(2);
    std::string array;
    if (const auto open = text.rfind(" ["); open != std::string::npos && text.ends_with("]")) {
        const auto range = orlith_core::addr::RangeRef::parse(text.substr(open + 2, text.size() - open - 3));
        array = " [" + (range ? range->a1() : "?") + "]";
        text.erase(open);
    }
    return "f:" + fmla::from_file(text) + array;
}

void describe_sheet(const orlith_model::sheet::Sheet& s, const std::string& key, Lines& out) {
    describe_features(s, key, out);
    for (const auto& entry : s.cells.iter()) {
        out[key + ".cell." + entry.pos.a1()] = describe_cell(entry.cell);
        if (entry.cell.style != 0) out[key + ".style." + entry.pos.a1()] = std::to_string(entry.cell.style);
    }
    std::string rows;
    for (const auto& [row, info] : *s.rows) {
        rows += (rows.empty() ? "" : "; ") + std::to_string(row) + ":" + (info.size ? " size " + fmt(*info.size) : "") +
                (info.hidden ? " hidden" : "") + (info.outline ? " outline " + std::to_string(info.outline) : "") +
                (info.style ? " style " + std::to_string(*info.style) : "") + (info.custom ? " custom" : "");
    }
    out[key + ".rows"] = rows;
    out[key + ".default"] = fmt(s.default_col_width) + " " + fmt(s.default_row_height);
    const std::string freeze = s.freeze ? std::to_string(s.freeze->first) + "," + std::to_string(s.freeze->second) : "-";
    out[key + ".view"] = std::to_string(s.zoom) + " " + std::to_string(int(s.view)) + " " + freeze + " " +
                         s.view_top_left.a1() + " " + s.view_active.a1() + " " + (s.show_gridlines ? "g" : "-") +
                         (s.show_headings ? "h" : "-") + (s.show_formulas ? "f" : "-") + (s.show_zeros ? "z" : "-") +
                         (s.right_to_left ? "r" : "-");
    out[key + ".tab"] = s.tab_color && s.tab_color->kind() == orlith_model::style::Color::Kind::Rgb
                            ? xml::hex_rgb(s.tab_color->rgb())
                            : "none";
    std::string cols;
    for (auto it = s.cols->begin(); it != s.cols->end();) {
        auto last = it;
        while (std::next(last) != s.cols->end() && std::next(last)->first == last->first + 1 &&
               std::next(last)->second == it->second) {
            ++last;
        }
        const auto& info = it->second;
        cols += (cols.empty() ? "" : "; ") + std::to_string(it->first) + "-" + std::to_string(last->first) + ":" +
                (info.size ? " size " + fmt(*info.size) : "") + (info.hidden ? " hidden" : "") +
                (info.outline ? " outline " + std::to_string(info.outline) : "") + (info.collapsed ? " collapsed" : "");
        it = std::next(last);
    }
    out[key + ".cols"] = cols;
    std::vector<std::string> merges;
    for (const auto& m : s.merges) merges.push_back(m.a1());
    out[key + ".merges"] = joined(merges);
    std::vector<std::string> links;
    for (const auto& [cell, link] : *s.hyperlinks) {
        links.push_back(cell.a1() + " " + link.target + (link.external ? " external" : "") +
                        (link.tooltip ? " [" + *link.tooltip + "]" : ""));
    }
    out[key + ".links"] = joined(links);
    out[key + ".print"] = "area " + (s.print.print_area ? s.print.print_area->a1() : "none") + " rows " +
                          span(s.print.title_rows) + " cols " + span(s.print.title_cols);
}

Lines describe(const Workbook& book) {
    Lines out;
    std::vector<std::string> sheets;
    constexpr const char* STATES[] = {"visible", "hidden", "veryHidden"};
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        sheets.push_back(book.sheets[i]->name + " " + STATES[int(book.sheets[i]->visibility)]);
        describe_sheet(*book.sheets[i], "sheet" + std::to_string(i), out);
    }
    out["sheets"] = joined(sheets);
    out["active"] = std::to_string(book.active_sheet);
    out["date_system"] = book.date_system == orlith_core::date::DateSystem::D1904 ? "1904" : "1900";
    const auto& calc = book.calc;
    out["calc"] = "mode " + std::to_string(int(calc.mode)) + (calc.iterative ? " iterative" : "") + " count " +
                  std::to_string(calc.max_iterations) + " change " + std::to_string(calc.max_change).substr(0, 5) +
                  (calc.precision_as_displayed ? " as displayed" : "");
    std::string protection = "no";
    if (book.protected_structure) {
        const auto* legacy = book.structure_password ? std::get_if<std::uint16_t>(&*book.structure_password) : nullptr;
        protection = legacy ? "legacy " + std::to_string(*legacy) : book.structure_password ? "iterated" : "yes";
    }
    out["protected"] = protection;
    const auto& p = book.props;
    out["props"] = joined({p.title, p.subject, p.author, p.keywords, p.description, p.company});
    std::vector<std::string> names;
    for (const auto& n : book.names) {
        names.push_back(n.name + " " + (n.scope ? std::to_string(*n.scope) : "book") + " " + n.formula);
    }
    out["names"] = joined(names);
    return out;
}

// The charts of all sheets numbered from 1 in sheet and drawing order ("chart3.kind"),
// and each sheet's drawing objects ("sheet0.charts", ".images", ".shapes").
void describe_drawings(const Workbook& book, Lines& out) {
    int n = 0;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        const auto& sheet = *book.sheets[i];
        const std::string sheet_key = "sheet" + std::to_string(i);
        std::vector<std::string> placed;
        for (const auto& chart : sheet.charts) {
            const std::string key = "chart" + std::to_string(++n);
            placed.push_back(std::string(name(chart.kind)) + " " + chart.anchor.cell.a1() + " " +
                             xml::num(chart.anchor.width) + "x" + xml::num(chart.anchor.height));
            out[key + ".kind"] = name(chart.kind);
            std::vector<std::string> series;
            std::vector<std::string> trendlines;
            for (const auto& s : chart.series) {
                series.push_back(show_data(s));
                for (const auto& t : s.trendlines) trendlines.push_back(show(t));
            }
            out[key + ".series"] = joined(series);
            out[key + ".trendlines"] = joined(trendlines);
            out[key + ".legend"] = name(chart.legend);
            out[key + ".titles"] = joined({opt(chart.title), opt(chart.x_title), opt(chart.y_title)});
            out[key + ".labels"] = chart.data_labels ? "on" : "off";
        }
        out[sheet_key + ".charts"] = joined(placed);
        std::vector<std::string> images;
        for (const auto& image : sheet.images) images.push_back(show(image));
        out[sheet_key + ".images"] = joined(images);
        std::vector<std::string> shapes;
        for (const auto& shape : sheet.shapes) shapes.push_back(show(shape.anchor) + " " + show(shape));
        out[sheet_key + ".shapes"] = joined(shapes);
    }
}

std::map<std::string, Lines> manifest() {
    std::ifstream in(FIXTURES + "manifest.txt");
    std::map<std::string, Lines> files;
    Lines* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("[") && line.ends_with("]")) {
            current = &files[line.substr(1, line.size() - 2)];
        } else if (const auto eq = line.find(" = "); current != nullptr && eq != std::string::npos) {
            (*current)[line.substr(0, eq)] = line.substr(eq + 3);
        }
    }
    return files;
}

std::vector<std::uint8_t> bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Fixtures, EveryManifestWorkbookReadsAsExpected) {
    const auto files = manifest();
    ASSERT_FALSE(files.empty()) << "no manifest in " << FIXTURES;
    for (const auto& [file, expected] : files) {
        const auto bytes = bytes_of(FIXTURES + file);
        ASSERT_FALSE(bytes.empty()) << file;
        const auto read = read::read_xlsx(bytes);
        ASSERT_TRUE(read) << file << ": " << read.error().display();
        Lines got = describe(read->workbook);
        describe_drawings(read->workbook, got);
        for (const auto& [key, value] : expected) {
            const auto found = got.find(key);
            const bool cell = key.find(".cell.") != std::string::npos;
            EXPECT_EQ(found == got.end() ? (cell ? "_" : "(no such line)") : found->second,
                      cell ? expected_cell(value) : value)
                << file << " " << key;
        }
    }
}

TEST(Fixtures, EveryWorkbookSavedReadsBackTheSame) {
    for (const auto& [file, expected] : manifest()) {
        const auto first = read::read_xlsx(bytes_of(FIXTURES + file));
        ASSERT_TRUE(first) << file;
        const auto bytes = write::write_xlsx(first->workbook, XlsxKind::Xlsx);
        ASSERT_TRUE(bytes) << file << ": " << bytes.error().display();
        const auto second = read::read_xlsx(*bytes);
        ASSERT_TRUE(second) << file << ": " << second.error().display();
        EXPECT_TRUE(second->report.warnings().empty()) << file;
        const Lines before = describe(first->workbook);
        const Lines after = describe(second->workbook);
        for (const auto& [key, value] : before) {
            EXPECT_EQ(after.at(key), value) << file << " " << key;
        }
        // Style 0 keeps only its font on reading, so it is already folded the first time.
        EXPECT_TRUE(second->workbook.styles.styles() == first->workbook.styles.styles()) << file;
    }
}
