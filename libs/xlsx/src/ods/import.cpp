/*
 * Reads the content of an ODS document in one pass over its XML events and builds a workbook.
 * parse keeps a stack of element tags; start opens a sheet, row, cell or paragraph when its
 * ancestors are the right ones, append and write_run collect cell text, and end closes whatever
 * was opened at that depth. A cell draft becomes a repeated cell of its row, and a finished row is
 * expanded into merges and cells of the sheet. Limits are checked before repeats are expanded,
 * because a few bytes of XML can stand for billions of cells.
 */
#include "orlith_xlsx/ods/import.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "orlith_core/cell_text.h"
#include "orlith_xlsx/xml/encoding.h"
#include "orlith_xlsx/xml/raw_text.h"

namespace orlith_xlsx::ods {

using orlith_core::Result;
using orlith_model::sheet::Sheet;

namespace {

constexpr std::size_t MAX_DEPTH = 256;
constexpr std::uint32_t MAX_ROWS = 1'048'576;
constexpr std::uint32_t MAX_COLS = 16'384;
// The largest 32-bit value. Repeat counts may exceed the sheet, since blank filler is clamped
// later in finish_cell and finish_row.
constexpr std::uint32_t ANY_COUNT = 4'294'967'295;
constexpr std::size_t MAX_SHEETS = 1'024;
constexpr std::uint64_t MAX_MERGES = 100'000;
constexpr std::uint64_t MAX_TEXT_BYTES = 67'108'864;

IoError xml_fault(std::string_view what) { return IoError::xml("ODS: " + std::string(what)); }
IoError text_too_large() { return IoError::too_large("ODS cell text exceeds 1 MiB"); }

// These two stick at the maximum, so a huge total stays above its limit instead of wrapping to a
// small one.
std::uint64_t add_sat(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}
std::uint64_t mul_sat(std::uint64_t a, std::uint64_t b) {
    std::uint64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? UINT64_MAX : product;
}

// Paragraph is included because the stack range tested with this begins at the paragraph itself.
bool is_inline_tag(Tag t) { return t == Tag::Paragraph || t == Tag::Inline; }

// Encodes one code point in one to four bytes; U+20AC, for example, gives E2 82 AC.
void append_utf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Goes by the namespace the prefix is bound to, so documents may choose their own prefixes.
// Everything unknown is Other, which still takes a place on the stack and so blocks the ancestor
// checks.
Tag tag(const xml::Event& start, const xml::Namespaces& namespaces) {
    const auto uri = namespaces.element_uri(start.name);
    if (!uri) return Tag::Other;
    const std::string_view local = xml::local_name(start.name);
    if (*uri == TABLE_NS) {
        if (local == "table-cell") return Tag::TableCell;
        if (local == "table-row") return Tag::Row;
        if (local == "covered-table-cell") return Tag::CoveredCell;
        if (local == "table") return Tag::Table;
        // These wrappers can nest and do not affect row positions, so they share one tag.
        if (local == "table-rows" || local == "table-row-group" || local == "table-header-rows") return Tag::RowGroup;
    } else if (*uri == TEXT_NS) {
        if (local == "p" || local == "h") return Tag::Paragraph;
        if (local == "s") return Tag::Space;
        if (local == "tab") return Tag::Tab;
        if (local == "line-break") return Tag::LineBreak;
        if (local == "a" || local == "span" || local == "meta" || local == "meta-field" || local == "ruby" ||
            local == "ruby-base")
            return Tag::Inline;
    } else if (*uri == OFFICE_NS) {
        if (local == "document-content") return Tag::DocumentContent;
        if (local == "body") return Tag::Body;
        if (local == "spreadsheet") return Tag::Spreadsheet;
    }
    return Tag::Other;
}

// Fills raw[i] with the undecoded value of names[i] in one pass over the attributes, so raw needs
// as many places as names. Entries not found keep what they held, and the views point into the
// event's text.
Result<void, IoError> find_attrs(const xml::Event& start, const xml::Namespaces& namespaces,
                                 std::span<const AttrName> names, std::span<std::optional<std::string_view>> raw) {
    xml::RawAttrs attrs = start.attrs();
    xml::RawAttr a;
    while (attrs.next(a)) {
        if (a.malformed) return IoError::xml("malformed attribute " + std::string(a.key));
        // An attribute without a prefix belongs to no namespace and cannot match.
        if (a.key.find(':') == std::string_view::npos) continue;
        const std::string_view local = xml::local_name(a.key);
        std::optional<std::string_view> uri;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i].local != local) continue;
            // The namespace is looked up only after a local name matches, which spares the work
            // for the other attributes.
            if (!uri) uri = namespaces.attribute_uri(a.key);
            // The loop goes on after a match, as two names can share a local part, like the two
            // value-type entries in start_cell.
            if (uri == names[i].uri) raw[i] = a.value;
        }
    }
    return {};
}

// An absent attribute stays absent, while an empty one becomes an empty string; callers tell the
// two apart.
Result<std::optional<std::string>, IoError> decode_attr(std::optional<std::string_view> raw) {
    if (!raw) return std::optional<std::string>();
    std::string out;
    xml::append_attr_value(*raw, out);
    if (out.size() > MAX_TEXT) return IoError::too_large("ODS attribute exceeds 1 MiB");
    return std::optional<std::string>(std::move(out));
}

Result<std::optional<std::string>, IoError> attr(const xml::Event& start, const xml::Namespaces& namespaces,
                                                 std::string_view uri, std::string_view local) {
    const AttrName name{uri, local};
    std::optional<std::string_view> raw;
    if (auto r = find_attrs(start, namespaces, {&name, 1}, {&raw, 1}); !r) return r.error();
    return decode_attr(raw);
}

// Reads a count from 1 to max, with 1 for an absent attribute. "+3" gives 3; "", "-3", "3x" and a
// number beyond 32 bits are invalid.
Result<std::uint32_t, IoError> positive(const std::optional<std::string>& text, std::uint32_t max) {
    if (!text) return std::uint32_t(1);
    std::string_view digits = *text;
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    std::uint32_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // from_chars stops at the first character that is no digit, so the end must be checked to
    // refuse "3x".
    if (digits.empty() || digits[0] < '0' || digits[0] > '9' || ec != std::errc() ||
        end != digits.data() + digits.size())
        return IoError::invalid("invalid ODS repeat or span count");
    if (n < 1 || n > max) return IoError::too_large("ODS repeat or span exceeds worksheet bounds");
    return n;
}

// Separates two paragraphs of a cell by a line feed, within the text limit.
Result<void, IoError> push_text(std::string& text) {
    if (text.size() >= MAX_TEXT) return text_too_large();
    text += '\n';
    return {};
}

Import::Import(orlith_core::CellBudget budget)
    : workbook(orlith_model::workbook::Workbook::make()), cell_budget_(budget) {
    // Clears the sheets of the made workbook, so that it holds just the tables read from the
    // document.
    workbook.sheets.clear();
    report.warn(std::string(DATA_ONLY_WARNING));
}

Result<void, IoError> Import::parse(std::string_view content) {
    // The tokenizer works on a view of this text, so it must live as long as the loop.
    const xml::Utf8Text text = xml::to_utf8(content);
    xml::Tokenizer tokens(text.view(), xml::TokenizerOptions{.match_end_tags = true});
    xml::Event ev;
    bool root_seen = false;
    std::string piece;
    for (;;) {
        if (auto r = tokens.next(ev); !r) {
            const IoError& e = r.error();
            // XML faults gain the ODS prefix here; errors of other kinds pass unchanged.
            return e.kind == IoError::Kind::Xml ? xml_fault(e.detail) : e;
        }
        switch (ev.kind) {
            case xml::EventKind::Start:
            case xml::EventKind::Empty: {
                // Bounds the stack, which has one entry for each open element.
                if (stack_.size() >= MAX_DEPTH) return xml_fault("XML nested too deeply");
                if (stack_.empty() && ev.kind == xml::EventKind::Empty)
                    return xml_fault("expected office:document-content with a spreadsheet");
                // Must come before tag is called, because an element's own declarations apply to
                // its own name. end pops the frame.
                push_namespaces(ev);
                if (stack_.empty()) {
                    // An empty stack with the root already seen means a second root element.
                    if (root_seen || tag(ev, namespaces_) != Tag::DocumentContent)
                        return xml_fault("expected one office:document-content root");
                    root_seen = true;
                }
                if (auto r = start(ev); !r) return r;
                if (ev.kind == xml::EventKind::Empty) {
                    // An empty element gets no End event, so it is closed here to keep both stacks
                    // balanced.
                    if (auto r = end(); !r) return r;
                }
                break;
            }
            case xml::EventKind::End:
                if (auto r = end(); !r) return r;
                break;
            case xml::EventKind::Text: {
                piece.clear();
                if (const auto bad = xml::append_text(ev.body, piece))
                    return xml_fault("invalid UTF-8 at byte " + std::to_string(ev.begin + *bad));
                // Around the root only white space is allowed.
                if (stack_.empty()) {
                    if (piece.find_first_not_of(" \t\r\n") != std::string::npos)
                        return xml_fault("text outside the document");
                } else if (auto r = append(piece); !r) {
                    return r;
                }
                break;
            }
            case xml::EventKind::CData:
                if (const auto bad = xml::first_invalid_utf8(ev.body))
                    return xml_fault("invalid UTF-8 at byte " + std::to_string(ev.begin + *bad));
                if (auto r = append(ev.body); !r) return r;
                break;
            case xml::EventKind::Reference: {
                const auto c = xml::reference_char(ev.name);
                if (!c) {
                    if (!ev.name.empty() && ev.name[0] == '#')
                        return xml_fault("invalid character reference &" + std::string(ev.name) + ";");
                    return xml_fault("unsupported XML entity");
                }
                // The character goes through append like ordinary text, so a reference to a space
                // is collapsed with its neighbours.
                piece.clear();
                append_utf8(*c, piece);
                if (auto r = append(piece); !r) return r;
                break;
            }
            case xml::EventKind::Doctype:
                return xml_fault("DOCTYPE is not supported");
            case xml::EventKind::Comment:
            case xml::EventKind::Instruction:
            case xml::EventKind::Declaration:
                break;
            case xml::EventKind::Eof:
                // A document that ends early, or has no spreadsheet in the expected place, is
                // refused and not returned as an empty workbook.
                if (!root_seen || !stack_.empty() || !spreadsheet_seen_) return xml_fault("incomplete ODS document");
                return {};
        }
    }
}

// Declarations are rare after the root: a tag without "xmlns" in its attributes opens
// an empty frame without a second pass over them.
void Import::push_namespaces(const xml::Event& ev) {
    if (ev.body.find("xmlns") != std::string_view::npos) {
        namespaces_.push(ev);
    } else {
        // The frame is still needed, since end pops one for each element.
        xml::Event bare = ev;
        bare.body = {};
        namespaces_.push(bare);
    }
}

Result<void, IoError> Import::start(const xml::Event& ev) {
    // The number of open ancestors is this element's depth: 0 for the root, 2 for the spreadsheet,
    // 3 for a table.
    const auto d = std::uint32_t(stack_.size());
    const Tag t = tag(ev, namespaces_);
    Result<void, IoError> step;
    switch (t) {
        case Tag::Spreadsheet:
            if (d == 2 && stack_[0] == Tag::DocumentContent && stack_[1] == Tag::Body) {
                if (spreadsheet_seen_) return xml_fault("multiple spreadsheets in one document");
                spreadsheet_seen_ = true;
            }
            break;
        case Tag::Table:
            // A table at another place, such as one nested in a cell, starts no sheet.
            if (d == 3 && stack_[0] == Tag::DocumentContent && stack_[1] == Tag::Body && stack_[2] == Tag::Spreadsheet)
                step = start_table(ev);
            break;
        case Tag::Row:
            // Between the table and the row only row groups may stand. For a row inside
            // table-header-rows d is 5 and stack_[4] is the group. The depth test also keeps the
            // start of the range within the stack.
            if (sheet_ && d >= sheet_depth_ + 1 &&
                std::all_of(stack_.begin() + sheet_depth_ + 1, stack_.end(), [](Tag s) { return s == Tag::RowGroup; })) {
                auto repeated = attr(ev, namespaces_, TABLE_NS, "number-rows-repeated");
                if (!repeated) return repeated.error();
                auto count = positive(repeated.value(), ANY_COUNT);
                if (!count) return count.error();
                row_draft_ = RowDraft{{}, d, count.value(), 0};
            }
            break;
        case Tag::TableCell:
        case Tag::CoveredCell:
            // Only direct children of the current row count as its cells.
            if (row_draft_ && d == row_draft_->depth + 1) step = start_cell(ev, t);
            break;
        case Tag::Paragraph:
            // Paragraphs deeper inside the cell, as in a comment, are not part of its text.
            if (cell_draft_ && d == cell_draft_->depth + 1) {
                // Empty paragraphs count too: "a", "" and "b" give a, two line feeds and b.
                if (cell_draft_->paragraphs > 0) step = push_text(cell_draft_->text);
                cell_draft_->paragraph_depth = d;
                ++cell_draft_->paragraphs;
                // White space at the start of the paragraph is dropped, and so is a space left
                // waiting by the one before.
                cell_draft_->text_seen = false;
                cell_draft_->pending_space = false;
            }
            break;
        case Tag::Space:
        case Tag::Tab:
        case Tag::LineBreak:
            if (in_paragraph_text()) step = write_run(ev, t);
            break;
        default:
            break;
    }
    if (!step) return step;
    // Pushed last, so the checks above see ancestors only, and the depths kept in the drafts equal
    // the stack size that end finds after its pop.
    stack_.push_back(t);
    return {};
}

// True while everything open from the paragraph down is a paragraph or inline element. One Other
// element in between, such as a note, hides its text.
bool Import::in_paragraph_text() const {
    if (!cell_draft_ || !cell_draft_->paragraph_depth) return false;
    return std::all_of(stack_.begin() + *cell_draft_->paragraph_depth, stack_.end(), is_inline_tag);
}

Result<void, IoError> Import::start_table(const xml::Event& ev) {
    if (workbook.sheets.size() >= MAX_SHEETS) return IoError::too_large("ODS contains more than 1024 sheets");
    auto name_attr = attr(ev, namespaces_, TABLE_NS, "name");
    if (!name_attr) return name_attr.error();
    const std::string read = name_attr.value().value_or("");
    // Apostrophes at both ends of the name are stripped before it is made unique.
    std::string_view bare = read;
    while (!bare.empty() && bare.front() == '\'') bare.remove_prefix(1);
    while (!bare.empty() && bare.back() == '\'') bare.remove_suffix(1);
    std::string name = read::unique_name(names_, bare, workbook.sheets.size());
    if (!workbook.check_sheet_name(name)) {
        // The replacement does not come from unique_name, so it is recorded in names_ for the
        // tables that follow.
        name = workbook.next_sheet_name();
        names_.add(name);
    }
    // Covers every reason for a change: a missing name, stripped apostrophes, a duplicate or a
    // refused name.
    if (name != read) report.warn(std::string(RENAMED_WARNING));
    sheet_ = Sheet::make(std::move(name));
    sheet_depth_ = 3;
    row_ = 0;
    return {};
}

Result<void, IoError> Import::start_cell(const xml::Event& ev, Tag t) {
    // Positions in both NAMES and raw, so the two lists must keep the same order.
    enum : std::size_t { CALC_TYPE, TYPE, COLS_REPEATED, COLS_SPANNED, ROWS_SPANNED, FORMULA, VALUE, DATE, TIME, STRING, BOOLEAN, COUNT };
    static constexpr AttrName NAMES[COUNT] = {
        {CALCEXT_NS, "value-type"},   {OFFICE_NS, "value-type"},          {TABLE_NS, "number-columns-repeated"},
        {TABLE_NS, "number-columns-spanned"}, {TABLE_NS, "number-rows-spanned"}, {TABLE_NS, "formula"},
        {OFFICE_NS, "value"},         {OFFICE_NS, "date-value"},          {OFFICE_NS, "time-value"},
        {OFFICE_NS, "string-value"},  {OFFICE_NS, "boolean-value"},
    };
    std::array<std::optional<std::string_view>, COUNT> raw;
    if (auto r = find_attrs(ev, namespaces_, NAMES, raw); !r) return r;

    CellDraft draft;
    auto calc_type = decode_attr(raw[CALC_TYPE]);
    if (!calc_type) return calc_type.error();
    std::size_t value_at = VALUE;
    // An error mark wins over the office type. convert has no branch for "error", so such a cell
    // ends in its fallback.
    if (calc_type.value() == "error") {
        draft.value_type = "error";
    } else {
        auto office_type = decode_attr(raw[TYPE]);
        if (!office_type) return office_type.error();
        draft.value_type = std::move(office_type.value());
        // These four types keep their value in an attribute of their own; all others use
        // office:value.
        if (draft.value_type == "date") value_at = DATE;
        else if (draft.value_type == "time") value_at = TIME;
        else if (draft.value_type == "string") value_at = STRING;
        else if (draft.value_type == "boolean") value_at = BOOLEAN;
    }
    struct Count {
        std::size_t at;
        std::uint32_t max;
        std::uint32_t* into;
    };
    // Repeats may have any 32-bit count, but a span must fit the sheet from the start.
    for (const Count& c : {Count{COLS_REPEATED, ANY_COUNT, &draft.columns_repeated},
                           Count{COLS_SPANNED, MAX_COLS, &draft.columns_spanned},
                           Count{ROWS_SPANNED, MAX_ROWS, &draft.rows_spanned}}) {
        auto text = decode_attr(raw[c.at]);
        if (!text) return text.error();
        auto n = positive(text.value(), c.max);
        if (!n) return n.error();
        *c.into = n.value();
    }
    auto value = decode_attr(raw[value_at]);
    if (!value) return value.error();
    draft.value = std::move(value.value());
    // Decoded just to apply the size limit; the formula itself is dropped and its presence noted.
    if (auto formula = decode_attr(raw[FORMULA]); !formula) return formula.error();
    draft.has_formula = raw[FORMULA].has_value();
    draft.depth = std::uint32_t(stack_.size());
    draft.covered = t == Tag::CoveredCell;
    cell_draft_ = std::move(draft);
    return {};
}

// Writes the characters a space, tab or line break element stands for. It needs an open cell
// draft, which in_paragraph_text has confirmed.
Result<void, IoError> Import::write_run(const xml::Event& ev, Tag t) {
    CellDraft& cell = *cell_draft_;
    std::uint32_t count = 1;
    if (t == Tag::Space) {
        auto c = attr(ev, namespaces_, TEXT_NS, "c");
        if (!c) return c.error();
        // Without the attribute one space is meant; a count of 0 is accepted and adds none.
        if (c.value()) {
            const std::string& text = *c.value();
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
            if (ec != std::errc() || end != text.data() + text.size() || text.empty())
                return xml_fault("invalid number of spaces \"" + text + "\"");
            if (count > MAX_TEXT) return IoError::too_large("ODS repeated spaces exceed 1 MiB");
        }
    }
    // Collapsed white space before the element is still due: "a ", a space element with count 2
    // and "b" give a, three spaces and b.
    if (cell.pending_space) {
        if (cell.text.size() >= MAX_TEXT) return text_too_large();
        cell.text += ' ';
        cell.pending_space = false;
    }
    // From here on ordinary white space counts as following text and is kept as one space.
    cell.text_seen = true;
    if (cell.text.size() + count > MAX_TEXT) return text_too_large();
    cell.text.append(count, t == Tag::Space ? ' ' : t == Tag::Tab ? '\t' : '\n');
    return {};
}

// Adds text with each run of white space collapsed to one space. The state lives in the cell, so a
// run may be split over several events: "a " and then " b" give "a b".
Result<void, IoError> Import::append(std::string_view text) {
    // Drops text outside paragraphs, such as the line breaks between elements.
    if (!in_paragraph_text()) return {};
    CellDraft& cell = *cell_draft_;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // The space is only noted, and written when more text follows, so none is left at the
            // end of a paragraph. Before the first text it is not noted at all.
            cell.pending_space = cell.text_seen;
            ++pos;
            continue;
        }
        std::size_t run = pos;
        while (run < text.size() && text[run] != ' ' && text[run] != '\t' && text[run] != '\n' && text[run] != '\r')
            ++run;
        // Counts the waiting space too, so the limit is tested before anything is added.
        const std::size_t needed = run - pos + (cell.pending_space ? 1 : 0);
        if (cell.text.size() + needed > MAX_TEXT) return text_too_large();
        if (cell.pending_space) cell.text += ' ';
        cell.pending_space = false;
        cell.text.append(text, pos, run - pos);
        cell.text_seen = true;
        pos = run;
    }
    return {};
}

Result<void, IoError> Import::end() {
    if (stack_.empty()) return xml_fault("unexpected closing element");
    // After this pop the stack size is the depth of the closing element, the same number its draft
    // stored when it opened.
    stack_.pop_back();
    namespaces_.pop();
    const auto d = std::uint32_t(stack_.size());
    // Clears just the paragraph; its cell stays open for the next one.
    if (cell_draft_ && cell_draft_->paragraph_depth == d) cell_draft_->paragraph_depth.reset();
    if (cell_draft_ && cell_draft_->depth == d) {
        if (auto r = finish_cell(); !r) return r;
    }
    if (row_draft_ && row_draft_->depth == d) {
        if (auto r = finish_row(); !r) return r;
    }
    if (sheet_ && sheet_depth_ == d) {
        // The cells are taken from the builder before the sheet moves into the workbook.
        sheet_->cells = cells_of_sheet_.finish();
        workbook.sheets.push_back(orlith_model::workbook::SheetHandle(std::move(*sheet_)));
        sheet_.reset();
    }
    return {};
}

Result<void, IoError> Import::finish_cell() {
    CellDraft draft = std::move(*cell_draft_);
    cell_draft_.reset();
    auto [value, style] = convert(draft);
    if (orlith_core::cell_text::cut(value)) texts_cut += draft.columns_repeated;
    // A covered cell lies under another cell's merge, so spans of its own are ignored.
    const std::uint32_t columns_spanned = draft.covered ? 1 : draft.columns_spanned;
    const std::uint32_t rows_spanned = draft.covered ? 1 : draft.rows_spanned;
    RowDraft& row = *row_draft_;
    // Widened to 64 bits, as a repeat of 4294967295 would wrap a 32-bit column.
    const std::uint64_t next = std::uint64_t(row.next_col) + draft.columns_repeated;
    // Blank cells without a merge are not stored; they just move the column on.
    if (!value.is_empty() || columns_spanned >= 2 || rows_spanned >= 2) {
        if (next > MAX_COLS) return IoError::too_large("ODS row exceeds worksheet width");
        row.cells.push_back(RepeatedCell{{std::move(value), {}, style}, row.next_col, draft.columns_repeated,
                                         columns_spanned, rows_spanned});
        row.next_col = std::uint32_t(next);
    } else {
        // Blank filler may run past the sheet and stops at its edge. From column 3 a repeat of
        // 4294967295 gives 16384, and a later cell with a value is then refused above.
        row.next_col = std::uint32_t(std::min<std::uint64_t>(next, MAX_COLS));
    }
    return {};
}

Result<void, IoError> Import::finish_row() {
    const RowDraft row = std::move(*row_draft_);
    row_draft_.reset();
    const std::uint64_t new_row = std::uint64_t(row_) + row.rows_repeated;
    // Blank rows past the end are accepted and park row_ at the limit, so a later row with content
    // fails here.
    if (new_row > MAX_ROWS) {
        if (!row.cells.empty()) return IoError::too_large("ODS exceeds worksheet height");
        row_ = MAX_ROWS;
        return {};
    }
    for (const RepeatedCell& c : row.cells) {
        // finish_cell keeps a stored cell's repeat within 16384, so with at most 1048576 rows the
        // product fits easily in 64 bits.
        const std::uint64_t n = std::uint64_t(c.columns_repeated) * row.rows_repeated;
        const bool spans = c.columns_spanned >= 2 || c.rows_spanned >= 2;
        if (!c.cell.value.is_empty()) {
            // The budget is taken for the whole block before any cell is written, which bounds the
            // loops below.
            if (!cell_budget_.take_many(n)) return IoError::over_budget(cell_budget_.refusal());
            if (c.cell.value.is_text()) text_bytes_ = add_sat(text_bytes_, mul_sat(n, c.cell.value.as_text().size()));
        }
        if (spans) merges_ = add_sat(merges_, n);
        // Checked for each cell before its merges are added, so the list cannot grow past the
        // limit first.
        if (merges_ > MAX_MERGES || text_bytes_ > MAX_TEXT_BYTES)
            return IoError::too_large("ODS expands beyond the import limit (100000 merges or 64 MiB of text)");
        // The zero-based last column touched: a start at 2, no repeat and a span of 3 give 4.
        const std::uint64_t last_col = std::uint64_t(c.first_col) + c.columns_repeated - 1 + c.columns_spanned - 1;
        if (last_col > MAX_COLS - 1 || new_row - 1 + c.rows_spanned > MAX_ROWS)
            return IoError::too_large("ODS merged cell exceeds worksheet bounds");
        // Repeating along the spanned direction would overlap: two cells of width 2 at columns 0
        // and 1 both claim column 1. Repeating across it is fine, as each copy has its own row or
        // column.
        if ((c.columns_spanned >= 2 && c.columns_repeated >= 2) || (c.rows_spanned >= 2 && row.rows_repeated >= 2))
            return IoError::invalid("repeated ODS cells have overlapping merges");
        if (!spans) continue;
        for (std::uint64_t r = row_; r < new_row; ++r) {
            for (std::uint32_t k = 0; k < c.columns_repeated; ++k) {
                const std::uint32_t col = c.first_col + k;
                sheet_->merges.push_back(
                    {{std::uint32_t(r), col}, {std::uint32_t(r + c.rows_spanned - 1), col + c.columns_spanned - 1}});
            }
        }
    }
    // Row-major, as the builder takes them; the budget above bounds the loops.
    for (std::uint64_t r = row_; r < new_row && !row.cells.empty(); ++r) {
        for (const RepeatedCell& c : row.cells) {
            // A cell stored just for its merge has no content to write.
            if (c.cell.value.is_empty()) continue;
            for (std::uint32_t k = 0; k < c.columns_repeated; ++k)
                cells_of_sheet_.append(std::uint32_t(r), c.first_col + k, c.cell);
        }
    }
    row_ = std::uint32_t(new_row);
    return {};
}

}  // namespace orlith_xlsx::ods
