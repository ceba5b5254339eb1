#include "orlith_xlsx/passthrough/chart_sheets.h"

#include <optional>
#include <unordered_set>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/passthrough/kept_parts.h"
#include "orlith_xlsx/xml/encoding.h"
#include "orlith_xlsx/xml/raw_text.h"
#include "orlith_xlsx/xml/tokenizer.h"

namespace orlith_xlsx::passthrough {

namespace {

namespace utf8 = orlith_core::utf8;
using orlith_model::preserved::Preserved;
using orlith_model::preserved::PreservedPart;
using orlith_model::preserved::PreservedSheet;

constexpr std::size_t NAME_CHARS = 31;

bool same_name(std::string_view a, std::string_view b) {
    return utf8::eq_ignore_ascii_case(utf8::first_chars(a, NAME_CHARS), utf8::first_chars(b, NAME_CHARS));
}

bool has_worksheet(const orlith_model::workbook::Workbook& book, std::string_view name) {
    for (const auto& sheet : book.sheets) {
        if (same_name(sheet->name, name)) return true;
    }
    return false;
}

bool separator(char c) { return c == ' ' || c == '!' || c == '\'' || c == '(' || c == ')' || c == ','; }

}  // namespace

bool chart_formulas(std::string_view bytes, std::vector<std::string>& formulas) {
    const auto text = xml::to_utf8(bytes);
    xml::Tokenizer tokens(text.view());
    // Each "f" gets its slot in `formulas` when it starts, so the texts keep document
    // order; a part that fails anywhere gives its slots back.
    const std::size_t first = formulas.size();
    const auto fail = [&] {
        formulas.resize(first);
        return false;
    };
    // Per open element: its slot in `formulas` when it is an "f".
    std::vector<std::optional<std::size_t>> open;
    bool has_root = false;
    const auto into = [&]() -> std::string* {
        return !open.empty() && open.back() ? &formulas[*open.back()] : nullptr;
    };
    xml::Event ev;
    for (;;) {
        if (!tokens.next(ev)) return fail();
        switch (ev.kind) {
            case xml::EventKind::Start:
            case xml::EventKind::Empty: {
                has_root = true;
                if (ev.kind == xml::EventKind::Empty) break;
                std::optional<std::size_t> slot;
                if (xml::local_name(ev.name) == "f") {
                    slot = formulas.size();
                    formulas.emplace_back();
                }
                open.push_back(slot);
                break;
            }
            case xml::EventKind::End:
                if (!open.empty()) open.pop_back();
                break;
            case xml::EventKind::Text:
                if (auto* f = into()) {
                    if (xml::append_text(ev.body, *f)) return fail();
                } else if (xml::first_invalid_utf8(ev.body)) {
                    return fail();
                }
                break;
            case xml::EventKind::CData:
                if (auto* f = into()) xml::append_lossy(ev.body, *f);
                break;
            case xml::EventKind::Reference:
                if (auto* f = into()) {
                    if (const auto ch = xml::reference_char(ev.name)) {
                        utf8::encode(*ch, *f);
                    } else {
                        *f += "&" + std::string(ev.name) + ";";
                    }
                }
                break;
            case xml::EventKind::Eof: {
                if (!has_root) return fail();
                // Trimmed in place; empty ones dropped.
                auto kept = formulas.begin() + static_cast<std::ptrdiff_t>(first);
                for (auto f = kept; f != formulas.end(); ++f) {
                    const auto trimmed = utf8::trim(*f);
                    if (trimmed.empty()) continue;
                    if (trimmed.size() != f->size())
                        *kept = std::string(trimmed);
                    else if (kept != f)
                        *kept = std::move(*f);
                    ++kept;
                }
                formulas.erase(kept, formulas.end());
                return true;
            }
            default: break;
        }
    }
}

std::vector<std::string> sheet_names_in(std::string_view formula) {
    std::vector<std::string> names;
    std::size_t i = 0;
    while (i < formula.size()) {
        std::string name;
        std::size_t next = i;
        if (formula[i] == '\'') {
            bool closed = false;
            for (next = i + 1; next < formula.size(); ++next) {
                if (formula[next] != '\'') {
                    name.push_back(formula[next]);
                } else if (next + 1 < formula.size() && formula[next + 1] == '\'') {
                    name.push_back('\'');
                    ++next;
                } else {
                    closed = true;
                    ++next;
                    break;
                }
            }
            if (!closed) break;
        } else {
            while (next < formula.size() && !separator(formula[next])) ++next;
            name = formula.substr(i, next - i);
        }
        if (next < formula.size() && formula[next] == '!') {
            if (!name.empty() && name.front() != '[') names.push_back(std::move(name));
            i = next + 1;
        } else {
            i = next == i ? i + 1 : next;
        }
    }
    return names;
}

bool chart_sheet_usable(const orlith_model::workbook::Workbook& book, const Preserved& kept,
                        const PreservedSheet& sheet) {
    if (has_worksheet(book, sheet.name)) return false;
    const orlith_model::preserved::PreservedRel* rel = nullptr;
    for (const auto& r : kept.rels) {
        if (r.id == sheet.rel_id) {
            rel = &r;
            break;
        }
    }
    if (!rel) return false;
    const auto reached = reachable(kept, *rel);
    std::vector<std::string> formulas;
    for (const PreservedPart& part : kept.parts) {
        if (part.content_type.find("chart") == std::string::npos || !part.data) continue;
        if (!reached.contains(package::normalize(part.path))) continue;
        const std::string_view bytes(reinterpret_cast<const char*>(part.data->data()), part.data->size());
        chart_formulas(bytes, formulas);
    }
    // Charts repeat their references; each distinct formula and name is looked at once.
    std::unordered_set<std::string_view> seen_formulas;
    std::unordered_set<std::string> present;
    for (const auto& formula : formulas) {
        if (!seen_formulas.insert(formula).second) continue;
        for (auto& name : sheet_names_in(formula)) {
            if (present.contains(name)) continue;
            if (!has_worksheet(book, name)) return false;
            present.insert(std::move(name));
        }
    }
    return true;
}

}  // namespace orlith_xlsx::passthrough
