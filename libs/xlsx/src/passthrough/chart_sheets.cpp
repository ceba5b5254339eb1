#include "orlith_xlsx/passthrough/chart_sheets.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/passthrough/kept_parts.h"
#include "orlith_xlsx/write/name_chars.h"
#include "orlith_xlsx/xml/encoding.h"
#include "orlith_xlsx/xml/raw_text.h"
#include "orlith_xlsx/xml/tokenizer.h"
#include "../xml/tag_scan.h"

namespace orlith_xlsx::passthrough {

namespace {

namespace utf8 = orlith_core::utf8;
using orlith_model::preserved::Preserved;
using orlith_model::preserved::PreservedPart;
using orlith_model::preserved::PreservedSheet;

bool same_name(std::string_view a, std::string_view b) {
    return utf8::eq_ignore_ascii_case(utf8::first_chars(a, write::SHEET_NAME_CHARS),
                                      utf8::first_chars(b, write::SHEET_NAME_CHARS));
}

bool has_worksheet(const orlith_model::workbook::Workbook& book, std::string_view name) {
    for (const auto& sheet : book.sheets) {
        if (same_name(sheet->name, name)) return true;
    }
    return false;
}

bool separator(char c) { return c == ' ' || c == '!' || c == '\'' || c == '(' || c == ')' || c == ','; }

// Whether the local name is "f", without looking for the last colon of every name.
bool is_f(std::string_view name) noexcept {
    const std::size_t n = name.size();
    return n > 0 && name[n - 1] == 'f' && (n == 1 || name[n - 2] == ':');
}

// The "f" elements of one part as its tokens come: each gets its slot in the output
// when it starts, so the texts keep document order.
class FormulaSlots {
public:
    // distinct: each formula closed as the last slot is trimmed then, and dropped when
    // empty or a repeat, so a part of many series holds only its distinct formulas.
    FormulaSlots(std::vector<std::string>& formulas, bool distinct)
        : formulas_(formulas), first_(formulas.size()), distinct_(distinct) {}

    [[gnu::always_inline]] void start(bool is_f, bool empty) {
        has_root_ = true;
        if (empty) return;
        ++depth_;
        if (is_f) open_f();
    }

    // Any end tag closes the innermost element; one with nothing open is ignored.
    [[gnu::always_inline]] void end() {
        if (depth_ == 0) return;
        if (!open_f_.empty() && open_f_.back().depth == depth_) close_f();
        --depth_;
    }

    bool text(std::string_view body) {
        if (auto* f = into()) return !xml::append_text(body, *f);
        return !xml::first_invalid_utf8(body);
    }

    bool event(const xml::Event& ev) {
        switch (ev.kind) {
            case xml::EventKind::Start:
            case xml::EventKind::Empty:
                start(is_f(ev.name), ev.kind == xml::EventKind::Empty);
                break;
            case xml::EventKind::End: end(); break;
            case xml::EventKind::Text: return text(ev.body);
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
            default: break;
        }
        return true;
    }

    // A part that fails anywhere gives its slots back.
    bool fail() {
        formulas_.resize(first_);
        return false;
    }

    // At the end of the part: trimmed in place, empty ones dropped.
    bool finish() {
        if (!has_root_) return fail();
        auto kept = formulas_.begin() + static_cast<std::ptrdiff_t>(first_);
        for (auto f = kept; f != formulas_.end(); ++f) {
            const auto trimmed = utf8::trim(*f);
            if (trimmed.empty()) continue;
            if (trimmed.size() != f->size())
                *kept = std::string(trimmed);
            else if (kept != f)
                *kept = std::move(*f);
            ++kept;
        }
        formulas_.erase(kept, formulas_.end());
        return true;
    }

private:
    struct OpenF {
        std::size_t depth;  // the element depth at which it is the innermost open
        std::size_t slot;
    };

    [[gnu::noinline]] void open_f() {
        open_f_.push_back({depth_, formulas_.size()});
        formulas_.emplace_back();
    }

    [[gnu::noinline]] void close_f() {
        const std::size_t slot = open_f_.back().slot;
        open_f_.pop_back();
        if (!distinct_ || slot + 1 != formulas_.size()) return;
        std::string& f = formulas_.back();
        const auto trimmed = utf8::trim(f);
        if (trimmed.size() != f.size()) f = std::string(trimmed);
        if (f.empty() || !seen_.insert(f).second) formulas_.pop_back();
    }

    [[gnu::always_inline]] std::string* into() {
        return !open_f_.empty() && open_f_.back().depth == depth_ ? &formulas_[open_f_.back().slot] : nullptr;
    }

    std::vector<std::string>& formulas_;
    const std::size_t first_;
    std::size_t depth_ = 0;
    std::vector<OpenF> open_f_;
    bool has_root_ = false;
    const bool distinct_;
    std::unordered_set<std::string> seen_;
};

// Word-at-a-time byte tests, for little-endian words: a flag in each byte's top bit.
// Only the lowest flag is exact (a borrow may set flags above it), which is all a
// search for the first match needs.
constexpr std::uint64_t ONES = 0x0101010101010101ULL;
constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;

[[gnu::always_inline]] inline std::uint64_t word_at(std::string_view t, std::size_t i) noexcept {
    std::uint64_t w = 0;
    std::memcpy(&w, t.data() + i, 8);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

[[gnu::always_inline]] inline std::uint64_t bytes_equal(std::uint64_t w, char c) noexcept {
    const std::uint64_t x = w ^ (ONES * static_cast<std::uint8_t>(c));
    return (x - ONES) & ~x & HIGHS;
}

// The index of the byte of the lowest flag.
[[gnu::always_inline]] inline std::size_t first_byte(std::uint64_t flags) noexcept {
    return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
}

// The first offset from i that holds a or b, or t.size(); eight bytes at a time, as
// runs are a few bytes long and shorter than a call to memchr costs.
[[gnu::always_inline]] inline std::size_t find_either(std::string_view t, std::size_t i, char a, char b) noexcept {
    const std::size_t n = t.size();
    while (n - i >= 8) {
        const std::uint64_t w = word_at(t, i);
        const std::uint64_t hits = bytes_equal(w, a) | bytes_equal(w, b);
        if (hits != 0) return i + first_byte(hits);
        i += 8;
    }
    while (i < n && t[i] != a && t[i] != b) ++i;
    return i;
}

// The formulas of one part into `formulas`, as chart_formulas gives them, or when
// distinct only the first of each text.
bool collect_formulas(std::string_view bytes, std::vector<std::string>& formulas, bool distinct) {
    const auto utf8_text = xml::to_utf8(bytes);
    const std::string_view t = utf8_text.view();
    const std::size_t n = t.size();
    FormulaSlots slots(formulas, distinct);
    // Tags and text without references are read here; anything else (references,
    // comments, CDATA, instructions, markup that may fail) is one token of the general
    // tokenizer, which reads from any offset as it would have there.
    std::size_t p = 0;
    while (p < n) {
        if (t[p] == '<' && p + 1 < n) {
            const char second = t[p + 1];
            if (second == '/') {
                const std::size_t gt = find_either(t, p + 2, '>', '>');
                if (gt < n) {
                    slots.end();
                    p = gt + 1;
                    continue;
                }
            } else if (second != '?' && second != '!') {
                const auto end = xml::tag_scan::find_tag_end(t, p);
                // A name that runs into a quote is the tokenizer's to measure.
                if (end.close < n && xml::tag_scan::tag_byte(t[end.name_end]) != xml::tag_scan::QUOTE) {
                    const bool empty = t[end.close - 1] == '/' && end.close - 1 > p;
                    const std::size_t name_end = std::min(end.name_end, end.close - std::size_t(empty));
                    slots.start(is_f(t.substr(p + 1, name_end - p - 1)), empty);
                    p = end.close + 1;
                    continue;
                }
            }
        } else if (t[p] != '<' && t[p] != '&') {
            const std::size_t i = find_either(t, p + 1, '<', '&');
            if (i == n || t[i] == '<') {
                if (!slots.text(t.substr(p, i - p))) return slots.fail();
                p = i;
                continue;
            }
        }
        xml::Tokenizer tokens(t.substr(p));
        xml::Event ev;
        if (!tokens.next(ev) || !slots.event(ev)) return slots.fail();
        p += static_cast<std::size_t>(ev.end);
    }
    return slots.finish();
}

}  // namespace

bool chart_formulas(std::string_view bytes, std::vector<std::string>& formulas) {
    return collect_formulas(bytes, formulas, false);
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
        collect_formulas(bytes, formulas, true);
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
