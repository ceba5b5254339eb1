/*
 * Handles the page setup commands: orientation, paper, margins, print area, titles, scaling,
 * breaks, headers and footers. Each handler reads and checks its parameters first and only then
 * opens an edit, so a rejected call leaves the sheet alone. All but `header_footer` go through
 * `edit_print`, which works on the active sheet and replies null. `header_footer` can name another
 * sheet, replies with the resulting values and skips the edit when they equal the old ones.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_pages/header_footer.h"
#include "orlith_engine/cmd/view.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::view {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::features::Orientation;
using orlith_model::features::PrintSettings;

using Result = orlith_core::Result<json, EngineError>;
using Margins = std::array<double, 6>;

constexpr std::string_view HEADER_FOOTER = "pageLayout.headerFooter";
constexpr std::size_t HF_CHARS = 255;  // characters kept in one header or footer text
constexpr double MAX_MARGIN = 20.0;    // inches
constexpr double MIN_SCALE = 10.0;     // percent
constexpr double MAX_SCALE = 400.0;
// Below 65,535, so a capped page count fits the 16-bit field it is stored in.
constexpr std::uint32_t MAX_FIT_PAGES = 32'767;

struct MarginPreset {
    std::string_view name;
    Margins margins;
};

constexpr MarginPreset MARGIN_PRESETS[] = {
    {"normal", {0.7, 0.7, 0.75, 0.75, 0.3, 0.3}},
    {"wide", {1.0, 1.0, 1.0, 1.0, 0.5, 0.5}},
    {"narrow", {0.25, 0.25, 0.75, 0.75, 0.3, 0.3}},
};

// In the order of `PrintSettings::margins`.
constexpr std::string_view MARGIN_KEYS[] = {"left", "right", "top", "bottom", "header", "footer"};

// Runs `change` on the print settings of the active sheet in one edit; replies null.
template <typename Change>
Result edit_print(Session& session, const Change& change) {
    // The lambda captures by reference, so `change` and what it captures must live until
    // `edit_txn` returns.
    return edit_txn(session, [&](Ctx& ctx) -> Result {
        const auto sheet = ctx.sheet_mut(static_cast<std::size_t>(ctx.wb.active_sheet));
        if (!sheet) return sheet.error();
        change((*sheet)->print);
        return json();
    });
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> title_lines(const json& params, std::string_view key,
                                                                    bool rows) {
    const auto text = str_param(params, key);
    const auto range = text ? RangeRef::parse(*text) : std::nullopt;
    // A missing key and a text that doesn't parse give the same empty result, with no error.
    if (!range) return std::nullopt;
    // Keeps one axis of the range and drops the other: for rows, "A2:C4" gives the lines of 2 to 4
    // and the columns play no part.
    return rows ? std::pair{range->start.row, range->end.row} : std::pair{range->start.col, range->end.col};
}

std::uint16_t fit_pages(const json& params, std::string_view key) {
    // A missing count becomes 0, and 40,000 becomes 32,767. The cap has to come before the cast,
    // which would otherwise wrap large values.
    return static_cast<std::uint16_t>(std::min(u32_param(params, key).value_or(0), MAX_FIT_PAGES));
}

// Line 0 never takes a break: nothing lies before it.
void add_break(std::vector<std::uint32_t>& breaks, std::uint32_t line) {
    if (line == 0) return;
    // The list must already be sorted for this search. Adding 8 to {5, 12} gives {5, 8, 12}, and
    // adding 12 again changes nothing.
    const auto at = std::lower_bound(breaks.begin(), breaks.end(), line);
    if (at == breaks.end() || *at != line) breaks.insert(at, line);
}

// --- Headers and footers ---

// The eight values the command reads and replies, texts in the order of TEXT_KEYS.
struct HeaderFooter {
    // The index is 0 for odd, 2 for first or 4 for even pages, plus 1 for a footer.
    // `read_section_edit` computes it that way, so reordering TEXT_KEYS would send edits to the
    // wrong text.
    std::array<std::string, 6> texts;
    bool different_first = false;
    bool different_odd_even = false;

    // Compares all eight values; `header_footer` relies on it to tell whether an edit is needed.
    bool operator==(const HeaderFooter&) const = default;
};

// Ties a JSON key to a member of PrintSettings, so that reading, writing and replying can share
// one loop over the table.
struct TextKey {
    std::string_view key;
    std::string PrintSettings::*field;
};

// Odd, first and even pages, a header then a footer each.
constexpr TextKey TEXT_KEYS[] = {
    {"header", &PrintSettings::header},           {"footer", &PrintSettings::footer},
    {"firstHeader", &PrintSettings::first_header}, {"firstFooter", &PrintSettings::first_footer},
    {"evenHeader", &PrintSettings::even_header},   {"evenFooter", &PrintSettings::even_footer},
};

HeaderFooter read_header_footer(const PrintSettings& print) {
    HeaderFooter out;
    for (std::size_t i = 0; i < out.texts.size(); ++i) out.texts[i] = print.*TEXT_KEYS[i].field;
    out.different_first = print.different_first;
    out.different_odd_even = print.different_odd_even;
    return out;
}

void write_header_footer(const HeaderFooter& values, PrintSettings& print) {
    for (std::size_t i = 0; i < values.texts.size(); ++i) print.*TEXT_KEYS[i].field = values.texts[i];
    print.different_first = values.different_first;
    print.different_odd_even = values.different_odd_even;
}

json header_footer_json(const HeaderFooter& values) {
    json out = json::object();
    for (std::size_t i = 0; i < values.texts.size(); ++i) out[std::string(TEXT_KEYS[i].key)] = values.texts[i];
    out["differentFirst"] = values.different_first;
    out["differentOddEven"] = values.different_odd_even;
    return out;
}

// The limit counts characters rather than bytes, so text outside ASCII isn't cut short early.
std::string first_hf_chars(std::string_view text) { return std::string(orlith_core::utf8::first_chars(text, HF_CHARS)); }

// One section of one text: `text` indexes HeaderFooter::texts, `section` is left, centre or right.
struct SectionEdit {
    std::size_t text = 0;
    std::size_t section = 1;
    std::string codes;
};

// The words are checked in the order part, section, page, before anything changes.
orlith_core::Result<std::optional<SectionEdit>, EngineError> read_section_edit(const json& params) {
    const auto part = str_param(params, "part");
    const auto section = str_param(params, "section");
    // An empty result means no section edit was asked for. `page` or `text` alone doesn't count as
    // one; `part` or `section` must be present.
    if (!part && !section) return std::optional<SectionEdit>();
    SectionEdit edit;
    const std::string_view part_word = part.value_or("header");
    if (part_word != "header" && part_word != "footer")
        return bad(HEADER_FOOTER, "`part` must be header or footer, not `" + std::string(part_word) + "`");
    // Serves as an offset: the even footer is 4 + 1 = 5, the last entry of TEXT_KEYS.
    const std::size_t footer = part_word == "footer" ? 1 : 0;
    const std::string_view section_word = section.value_or("center");
    if (section_word == "left")
        edit.section = 0;
    else if (section_word == "center" || section_word == "centre")
        edit.section = 1;
    else if (section_word == "right")
        edit.section = 2;
    else
        return bad(HEADER_FOOTER, "`section` must be left, center or right, not `" + std::string(section_word) + "`");
    const std::string_view page = str_param(params, "page").value_or("odd");
    if (page == "odd" || page == "all")
        edit.text = footer;
    else if (page == "first")
        edit.text = 2 + footer;
    else if (page == "even")
        edit.text = 4 + footer;
    else
        return bad(HEADER_FOOTER, "`page` must be odd, even or first, not `" + std::string(page) + "`");
    // A missing `text` is treated as an empty one, so naming just a section replaces its content
    // with that.
    edit.codes = orlith_pages::fields_to_codes(str_param(params, "text").value_or(""));
    return std::optional<SectionEdit>(std::move(edit));
}

void apply_whole_texts(const json& params, HeaderFooter& values) {
    // A key that is absent leaves its text as it was. The two flags below follow the same rule by
    // falling back on their current value.
    for (std::size_t i = 0; i < values.texts.size(); ++i)
        if (const auto text = str_param(params, TEXT_KEYS[i].key)) values.texts[i] = first_hf_chars(*text);
    values.different_first = bool_param(params, "differentFirst").value_or(values.different_first);
    values.different_odd_even = bool_param(params, "differentOddEven").value_or(values.different_odd_even);
}

void apply_section(const SectionEdit& edit, HeaderFooter& values) {
    std::string& target = values.texts[edit.text];
    orlith_pages::HfTexts sections = orlith_pages::split_header_footer(target);
    sections[edit.section] = edit.codes;
    // The 255-character cut falls on the joined text, not on the new section, so a long section
    // can cost the end of the whole.
    target = first_hf_chars(orlith_pages::join_header_footer(sections));
}

}  // namespace

Result orientation(Session& session, const json& params) {
    // Any other word, or none, means portrait.
    const bool landscape = str_param(params, "orientation") == "landscape";
    return edit_print(session, [&](PrintSettings& print) {
        print.orientation = landscape ? Orientation::Landscape : Orientation::Portrait;
    });
}

Result paper(Session& session, const json& params) {
    const std::string name(str_param(params, "paper").value_or("Letter"));
    return edit_print(session, [&](PrintSettings& print) { print.paper = name; });
}

Result margins(Session& session, const json& params) {
    const auto preset_name = str_param(params, "preset");
    // With no preset given the comparison is false for every entry, so the search ends past the
    // array, just as it does for an unknown name.
    const auto preset = std::find_if(std::begin(MARGIN_PRESETS), std::end(MARGIN_PRESETS),
                                     [&](const MarginPreset& p) { return p.name == preset_name; });
    std::array<std::optional<float>, 6> sides;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const auto inches = f64_param(params, MARGIN_KEYS[i]);
        // NaN, which only a caller inside the process can hand in, is no number here.
        if (inches && !std::isnan(*inches)) sides[i] = static_cast<float>(std::clamp(*inches, 0.0, MAX_MARGIN));
    }
    return edit_print(session, [&](PrintSettings& print) {
        // The preset goes first so that single sides override it: "wide" with `left` 0.5 gives 0.5
        // left and 1.0 right. Without a preset, sides not given keep their present margin.
        if (preset != std::end(MARGIN_PRESETS)) print.margins = preset->margins;
        for (std::size_t i = 0; i < sides.size(); ++i)
            if (sides[i]) print.margins[i] = *sides[i];
    });
}

Result print_area(Session& session, const json& params) {
    const bool clear = bool_param(params, "clear").value_or(false);
    // Resolved even when clearing, so a range that can't be resolved is an error in that case too.
    const auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    std::optional<RangeRef> area;
    if (!clear && !ranges->empty()) area = ranges->front();
    if (!clear && ranges->empty()) {
        // A selection with no range is its active cell.
        const DocState* doc = session.active_doc();
        if (doc == nullptr) return EngineError(EngineError::NoWorkbook{});
        area = RangeRef{doc->sel.active, doc->sel.active};
    }
    std::vector<RangeRef> more;
    // The first range is the main area and the others follow in order. After `clear` the area is
    // empty and this list stays empty, so the edit below wipes both fields.
    if (area && ranges->size() > 1) more.assign(ranges->begin() + 1, ranges->end());
    return edit_print(session, [&](PrintSettings& print) {
        print.print_area = area;
        print.more_print_areas = std::move(more);
    });
}

Result print_titles(Session& session, const json& params) {
    const auto rows = title_lines(params, "rows", true);
    const auto cols = title_lines(params, "cols", false);
    return edit_print(session, [&](PrintSettings& print) {
        // Both fields are written on each call, so giving only `rows` removes the title columns.
        print.title_rows = rows;
        print.title_cols = cols;
    });
}

Result scale_fit(Session& session, const json& params) {
    std::optional<std::uint16_t> scale;
    // NaN needs its own case because clamping lets it through and converting it to an integer is
    // undefined. Other values are clamped, then lose their fraction: 5 becomes 10 and 87.9 becomes
    // 87.
    if (const auto percent = f64_param(params, "scale"))
        scale = std::isnan(*percent) ? static_cast<std::uint16_t>(MIN_SCALE)
                                     : static_cast<std::uint16_t>(std::clamp(*percent, MIN_SCALE, MAX_SCALE));
    const bool fit = param_value(params, "width") != nullptr || param_value(params, "height") != nullptr;
    const std::pair<std::uint16_t, std::uint16_t> pages{fit_pages(params, "width"), fit_pages(params, "height")};
    return edit_print(session, [&](PrintSettings& print) {
        if (scale) {
            print.scale = *scale;
            print.fit_to.reset();
        }
        // Comes after the reset above, so a call with both a scale and a page count keeps both.
        // With `width` 1 and no `height` the stored pair is {1, 0}.
        if (fit) print.fit_to = pages;
    });
}

Result breaks(Session& session, const json& params) {
    const DocState* doc = session.active_doc();
    if (doc == nullptr) return EngineError(EngineError::NoWorkbook{});
    const auto given = cell_param_on(session, params, "cell", static_cast<std::size_t>(doc->wb->active_sheet));
    if (!given) return given.error();
    const CellRef at = given->value_or(doc->sel.active);
    const bool reset = bool_param(params, "reset").value_or(false);
    // Inserting is the default and wins if both words are true; only `remove` without `insert`
    // removes. `reset` is tested before either.
    const bool insert = bool_param(params, "insert").value_or(false) || !bool_param(params, "remove").value_or(false);
    return edit_print(session, [&](PrintSettings& print) {
        if (reset) {
            print.row_breaks.clear();
            print.col_breaks.clear();
        } else if (insert) {
            add_break(print.row_breaks, at.row);
            add_break(print.col_breaks, at.col);
        } else {
            std::erase(print.row_breaks, at.row);
            std::erase(print.col_breaks, at.col);
        }
    });
}

Result header_footer(Session& session, const json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    // Checked before the sheet is read, so a wrong word in `part`, `section` or `page` stops the
    // call with nothing changed.
    const auto edit = read_section_edit(params);
    if (!edit) return edit.error();
    const DocState* doc = session.active_doc();
    const auto* sheet = doc == nullptr ? nullptr : doc->wb->sheet(*index);
    if (sheet == nullptr) return EngineError(EngineError::Message{"no such sheet"});

    const HeaderFooter before = read_header_footer(sheet->print);
    HeaderFooter after = before;
    apply_whole_texts(params, after);
    // Runs on the texts just replaced: with both `header` and a left section given, the section
    // goes into the new header.
    if (*edit) apply_section(**edit, after);
    // A call that changes nothing only reads, and leaves no undo step.
    if (after == before) return header_footer_json(before);
    return edit_txn(session, [&](Ctx& ctx) -> Result {
        // Asks for the sheet again because the pointer above is read-only; the new values were
        // already worked out on a copy.
        const auto target = ctx.sheet_mut(*index);
        if (!target) return target.error();
        write_header_footer(after, (*target)->print);
        return header_footer_json(after);
    });
}

}  // namespace orlith_engine::cmd::view
