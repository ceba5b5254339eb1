/*
 * Loads CSV text into the first sheet of a new workbook. read_csv decodes the bytes, settles the
 * quote and delimiter, then walks the text one code point at a time and gathers a field. When a
 * field ends it goes to the Loader, which tracks row and column, turns the text into a cell and
 * appends it in row order. The Loader's Step answers whether to go on: the row limit ends the
 * reading and keeps what was loaded, while an exceeded budget turns into an error.
 */
#include "orlith_xlsx/csv/read_csv.h"

#include <string>
#include <unordered_map>

#include "chars.h"
#include "delimiter.h"
#include "orlith_core/cell_text.h"
#include "orlith_core/parse.h"
#include "orlith_core/parse_plain.h"
#include "orlith_xlsx/csv/decode_text.h"

namespace orlith_xlsx::csv {

using orlith_core::Result;
using orlith_model::store::Cell;
using orlith_model::store::CellStore;
using orlith_model::style::StyleId;

namespace {

constexpr std::uint32_t MAX_ROWS = 1'048'576;
constexpr std::uint32_t MAX_COLS = 16'384;
constexpr std::size_t MAX_FIELD_BYTES = 4 * orlith_core::cell_text::MAX_CHARS;

// Stores the fields of the records as they end, row by row.
class Loader {
public:
    // Keeps references to the output, options and memory budget, which must outlive the loader.
    Loader(Csv& out, const CsvOptions& options, std::uint64_t budget, orlith_core::CellBudget& memory)
        : out_(out), options_(options), budget_(budget), memory_(memory) {}

    enum class Step { Go, Stop, TooMany, OverBudget };

    // The field at the current position ends; the record too when `last`.
    Step field(std::string_view text, bool last) {
        // Checked when a field arrives, so a text of exactly MAX_ROWS records isn't marked as cut
        // by its final line end.
        if (row_ >= MAX_ROWS) {
            out_.rows_cut = true;
            return Step::Stop;
        }
        // An empty field, quoted or not, moves the column on but stores no cell and uses no
        // budget.
        if (!text.empty()) {
            if (col_ >= MAX_COLS) {
                out_.cols_cut = true;
            } else {
                // With a budget of 100 the hundredth cell is stored and the next one stops the
                // load.
                if (++cells_ > budget_) return Step::TooMany;
                if (!memory_.take()) return Step::OverBudget;
                builder_.append(row_, col_, cell(text));
            }
        }
        if (last) {
            ++row_;
            // The column stops rising at MAX_COLS, so later fields of an overlong record stay out
            // of range until the record ends.
            col_ = 0;
        } else if (col_ < MAX_COLS) {
            ++col_;
        }
        return Step::Go;
    }

    CellStore finish() { return builder_.finish(); }

private:
    Cell cell(std::string_view text) {
        // Without parsing, the text is stored as it stands, with the default style.
        if (!options_.parse_values) return Cell{cut_text(orlith_core::value::Value::from(text)), {}, 0};
        auto plain = orlith_core::parse::parse_plain(text);
        auto parsed = plain ? std::move(*plain) : orlith_core::parse::parse_input(text, options_.date_system);
        parsed.value = cut_text(std::move(parsed.value));
        StyleId style = 0;
        if (parsed.code) {
            // One style per format code: the first cell with a code derives it and later ones
            // reuse its id.
            auto [at, added] = styles_.try_emplace(std::string(*parsed.code), 0);
            if (added) {
                at->second = out_.workbook.styles.derive(0, [&](orlith_model::style::Style& s) {
                    s.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(*parsed.code));
                });
            }
            style = at->second;
        }
        return Cell{std::move(parsed.value), {}, style};
    }

    orlith_core::value::Value cut_text(orlith_core::value::Value value) {
        if (orlith_core::cell_text::cut(value)) ++out_.texts_cut;
        return value;
    }

    Csv& out_;
    const CsvOptions& options_;
    std::uint64_t budget_;
    orlith_core::CellBudget& memory_;
    CellStore::Builder builder_;
    std::unordered_map<std::string, StyleId> styles_;  // number-format code → its style
    std::uint32_t row_ = 0;
    std::uint32_t col_ = 0;
    std::uint64_t cells_ = 0;
};

}  // namespace

Result<Csv, IoError> read_csv(std::span<const std::uint8_t> bytes, const CsvOptions& options, std::uint64_t cell_budget,
                              std::optional<orlith_core::CellBudget> budget) {
    orlith_core::CellBudget memory = budget.value_or(orlith_core::CellBudget::for_file(bytes.size()));
    const IoError same_chars = IoError::invalid("the delimiter and quote character must differ");
    const char32_t quote = options.quote == 0 ? U'"' : options.quote;
    // Tested again below for a chosen delimiter: with a comma as the quote, choose_delimiter can
    // still fall back to the comma.
    if (options.delimiter != 0 && options.delimiter == quote) return same_chars;
    // Must live as long as `text`, which is a view of it.
    const xml::Utf8Text decoded = decode(bytes);
    const std::string_view text = decoded.view();
    const char32_t delimiter = options.delimiter != 0 ? options.delimiter : choose_delimiter(text, quote);
    if (delimiter == quote) return same_chars;

    Csv out{orlith_model::workbook::Workbook::make()};
    out.workbook.date_system = options.date_system;
    out.workbook.csv_delimiter = std::uint8_t(delimiter);
    Loader loader(out, options, cell_budget, memory);

    std::string field;
    bool in_quotes = false;
    // Remembers opening quotes, so that a lone "" at the end of the text still counts as a field.
    bool quoted = false;
    bool record_open = false;  // the record has ended fields already
    Loader::Step step = Loader::Step::Go;
    const auto end_field = [&](bool last) {
        step = loader.field(field, last);
        field.clear();
        quoted = false;
        record_open = !last;
    };
    // Past the bytes of the longest cell text the rest of a field is cut anyway: not held.
    const auto keep = [&](std::size_t at, std::size_t length) {
        // The size is tested before the append, so a field can pass the limit by one code point
        // but no more.
        if (field.size() <= MAX_FIELD_BYTES) field.append(text, at, length);
    };
    std::size_t pos = 0;
    while (pos < text.size() && step == Loader::Step::Go) {
        const std::size_t at = pos;
        const char32_t c = next_char(text, pos);
        if (in_quotes) {
            if (c != quote) {
                // Delimiters and line ends inside quotes are content.
                keep(at, pos - at);
            } else if (pos < text.size() && text.compare(pos, pos - at, text, at, pos - at) == 0) {
                // A doubled quote stands for one: "a""b" gives a"b. The bytes are compared over
                // the quote's own length, so a quote of several bytes works too.
                keep(at, pos - at);
                pos += pos - at;
            } else {
                in_quotes = false;
            }
        } else if (c == quote && field.empty() && !quoted) {
            // Quotes open only at the start of a field; in 5" the mark is kept as text.
            in_quotes = quoted = true;
        } else if (c == delimiter) {
            end_field(false);
        } else if (c == '\n') {
            end_field(true);
        } else if (c == '\r') {
            // CR LF ends one record, not two.
            if (pos < text.size() && text[pos] == '\n') ++pos;
            end_field(true);
        } else {
            // Text after a closing quote joins the field: "ab"c gives abc.
            keep(at, pos - at);
        }
    }
    // The last record may lack a line end. In "a," the field is empty but the record is open, so
    // it still ends; after a final line end nothing is pending and no extra row appears.
    if (step == Loader::Step::Go && (!field.empty() || record_open || quoted)) end_field(true);
    if (step == Loader::Step::OverBudget) return IoError::over_budget(memory.refusal());
    if (step == Loader::Step::TooMany) {
        return IoError::too_large("the text holds more than " + orlith_core::with_thousands(cell_budget) + " cells");
    }
    // Also reached after Stop, with the rows that fit.
    out.workbook.sheet_mut(0)->cells = loader.finish();
    return out;
}

}  // namespace orlith_xlsx::csv
