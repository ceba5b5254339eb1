/*
 * Checks the translation catalogue against the lookup that serves it. The tests read the
 * catalogue's rows and walk them language by language: row counts per group, what each lookup
 * returns, the form a text keeps from its English key, a list of fixed wordings, and the
 * characters the fonts cover. A row's group decides which languages hold it, and a language
 * without a text shows the English part of the key. The replaced allocation functions serve one
 * test, which compares their counter before and after its lookups, but they are in force for the
 * whole program.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <new>
#include <set>
#include <span>
#include <sstream>
#include <string_view>
#include <vector>

#include "catalogue_file.h"
#include "catalogue_rows.h"
#include "orlith_ui/i18n/glyph_ranges.h"
#include "orlith_ui/i18n/language.h"

namespace catalogue = orlith_ui::i18n::catalogue;
using orlith_ui::i18n::Language;

// Counts this thread's heap allocations, to show that a lookup makes none.
namespace {
// Kept per thread, so an allocation on another thread cannot disturb a count in progress. It is
// zero before any code runs, so allocations made while globals are constructed can already use it.
thread_local std::size_t allocations = 0;
}

// Replaces the global allocator for the whole test program, the plain array forms included, since
// the library's defaults forward to these. Memory comes from malloc and the matching deletes give
// it back with free, so a form added on one side needs its partner on the other.
void* operator new(std::size_t n) {
    ++allocations;
    // malloc(0) may return null, which would look like running out of memory, so a request for
    // nothing asks for one byte: this form must return a real pointer or throw.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow form too (std::stable_sort's buffer uses it): left to the runtime, its
// blocks would come back through the free() below from another allocator.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++allocations;
    // The nothrow form reports failure by returning null, which its callers test for.
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
// The sized form, which compilers may call when they know the type, ignores the size because free
// does not need it.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// Partner of the nothrow new; the language calls it when a constructor throws after such an
// allocation.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Texts start with the first language after English, since English is the key itself: value 3
// reads texts[2]. For English the subtraction would wrap to the largest size_t, so callers have to
// rule English out before they index with the result.
std::size_t column(Language language) { return static_cast<std::size_t>(language) - 1; }

}  // namespace

// The counts that the translation tables are written against.
TEST(Catalogue, HoldsTheKeysOfEveryTableInTheirGroups) {
    const std::vector<catalogue::Row> rows = read_catalogue();
    // An exact total, so adding or removing a row means changing this number together with the
    // group counts and the per-language counts further down.
    ASSERT_EQ(rows.size(), 1702u);
    struct Counts {
        std::size_t keys = 0, line_feeds = 0, ellipses = 0, colons = 0;
    };
    Counts group1, portuguese, czech;
    std::array<std::size_t, catalogue::GROUPS> groups{};
    for (const catalogue::Row& row : rows) {
        // Sizes are in bytes and include any context prefix: "Zoom…" counts 7, as the ellipsis
        // alone takes three.
        EXPECT_GE(row.key.size(), 2u) << row.key;
        EXPECT_LE(row.key.size(), 106u) << row.key;
        // Groups are numbered from 1, so a row of group 3 is counted at index 2.
        ++groups[row.group - 1];
        const auto count = [&](Counts& counts) {
            ++counts.keys;
            // Adds 0 or 1 for each key, so a key with two line feeds would still count once.
            counts.line_feeds += row.key.find('\n') != std::string::npos;
            counts.ellipses += row.key.ends_with("…");
            counts.colons += row.key.ends_with(":");
        };
        if (row.group == 1) count(group1);
        if (catalogue::holds(row.group, column(Language::Portuguese))) count(portuguese);
        if (catalogue::holds(row.group, column(Language::Czech))) count(czech);
    }
    // 1632 rows in group 1 and 70 in group 3 make the 1702. Portuguese holds both groups and Czech
    // only the first, which is why their key counts below differ by 70.
    EXPECT_EQ(groups, (std::array<std::size_t, catalogue::GROUPS>{1632, 0, 70, 0, 0}));
    EXPECT_EQ(group1.line_feeds, 73u);
    EXPECT_EQ(group1.ellipses, 81u);
    EXPECT_EQ(portuguese.keys, 1702u);
    // The same 73 and 81 as in group 1: none of the 70 further rows has a line feed or ends in an
    // ellipsis.
    EXPECT_EQ(portuguese.line_feeds, 73u);
    EXPECT_EQ(portuguese.ellipses, 81u);
    EXPECT_EQ(portuguese.colons, 117u);
    EXPECT_EQ(czech.keys, 1632u);
    EXPECT_EQ(czech.line_feeds, 73u);
    EXPECT_EQ(czech.ellipses, 81u);
}

// Every key in every language: the catalogue's text where it has one, else the
// English; and no lookup allocates.
TEST(Catalogue, EveryLookupGivesTheCataloguesTextWithoutAllocating) {
    const std::vector<catalogue::Row> rows = read_catalogue();
    ASSERT_FALSE(rows.empty());
    // Results are kept as views and compared later. Copying them into strings could allocate, and
    // so could the test macros, so neither may happen between the two readings of the counter.
    std::vector<std::string_view> shown;
    // Makes room for each pair of row and language up front; if the vector grew inside the loop,
    // its own allocations would be counted against the lookup.
    shown.reserve(rows.size() * Language::COUNT);
    const std::size_t before = allocations;
    for (const catalogue::Row& row : rows)
        for (std::size_t i = 0; i < Language::COUNT; ++i)
            shown.push_back(Language(static_cast<Language::Value>(i)).tr(row.key));
    EXPECT_EQ(allocations, before);

    std::size_t at = 0;
    for (const catalogue::Row& row : rows) {
        // A key may carry a context before a bar, which is not shown: "Options|Save" has its bar
        // at 7 and gives "Save". Without a bar rfind gives npos, and npos + 1 wraps to 0, so the
        // whole key is taken.
        const std::string_view english = std::string_view(row.key).substr(row.key.rfind('|') + 1);
        // The flat list is read in the order it was filled, rows outside and languages inside, so
        // at equals row number × COUNT + i.
        for (std::size_t i = 0; i < Language::COUNT; ++i, ++at) {
            const Language language(static_cast<Language::Value>(i));
            // English is tested first, and the short circuit keeps column() from being used as an
            // index for it. An empty text means that the language has no wording for the row.
            const std::string_view expected =
                language == Language::English || row.texts[column(language)].empty() ? english
                                                                                       : row.texts[column(language)];
            EXPECT_EQ(shown[at], expected) << language.code() << " " << row.key;
        }
    }
}

namespace {

// The "{name}" placeholders of a text, in order.
std::vector<std::string_view> placeholders(std::string_view text) {
    // Braces stay in the result: "Page {page} of {pages}" gives "{page}" and "{pages}". A brace
    // that is not closed takes the rest of the text, so a lost closing brace shows up as a
    // difference from the key.
    std::vector<std::string_view> found;
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        found.push_back(text.substr(open, close == std::string_view::npos ? close : close - open + 1));
    }
    return found;
}

// A trailing keyboard hint such as " (⌘B)" or " (Alt+F8)", or empty.
std::string_view shortcut_hint(std::string_view key) {
    // Looks at the last " (" so that earlier brackets do not matter. "Bold (⌘B)" gives " (⌘B)"
    // with its leading blank, while "Formats (T)" and "PDF (*.pdf)" give nothing, because their
    // brackets do not open with a modifier sign, "Alt+", or F and a digit.
    const std::size_t open = key.rfind(" (");
    if (open == std::string_view::npos || !key.ends_with(")")) return {};
    const std::string_view inside = key.substr(open + 2);
    // F must be followed by 1 to 9, so a bracket that opens with an ordinary word in F is no hint;
    // the size test comes before inside[1] is read.
    const bool hint = inside.starts_with("⌘") || inside.starts_with("⇧") || inside.starts_with("⌃") ||
                      inside.starts_with("Alt+") || (inside.size() > 1 && inside[0] == 'F' && inside[1] >= '0' && inside[1] <= '9');
    return hint ? key.substr(open) : std::string_view{};
}

// Chinese punctuation and full-width signs lie outside this range, so they need no blank beside a
// letter: "Enter，" passes the check below.
bool is_han(char32_t c) { return c >= 0x3400 && c <= 0x9FFF; }

// A Latin letter, a digit or a placeholder's brace: set apart from Han characters by a blank.
bool is_latin_side(char32_t c) {
    // Brackets and percent signs belong to neither side, so "UTF-8(逗号分隔)" needs no blank before
    // its bracket.
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '{' || c == '}';
}

std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    // Moves on by the length of the part, so matches do not overlap: "...." searched for ".."
    // gives 2. The part must not be empty, or the search would stay in place.
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace

// What every finished table keeps of its keys, whatever the wording.
TEST(TranslationTables, KeepTheFormOfTheirKeys) {
    // What a finished table is expected to look like. The counts are exact, and the sets name the
    // keys that depart from the general rule. Entries are matched with the catalogue's keys byte
    // for byte, so a context prefix or a line feed has to be written out as it stands there.
    struct Table {
        Language language;
        // line_ends counts keys with one line feed whose text has one too. A table that keeps its
        // lines loses one for each entry in other_lines: Chinese lists 11 and has 73 - 11 = 62.
        std::size_t keys, line_ends, ellipses;
        std::set<std::string_view> same_as_key;  // besides the product name, which no table translates
        std::set<std::string_view> other_lines;  // two-line keys that go against the table's rule
        // When this is set, other_lines turns round and names the keys that keep both lines.
        // Japanese lists six, so its line_ends is 6.
        bool joins_lines = false;                // the rule: a two-line key is drawn on one line
        // Their line feeds are checked but not added to line_ends: Czech splits "AutoSum" and
        // "PivotTable" and still has 73.
        std::set<std::string_view> split_lines;  // one-line keys drawn on two lines
    };
    // A language is held to these rules only once it has an entry here. A table of group 1 alone
    // that keeps the lines of all its keys has the counts 1632, 73 and 81.
    const Table tables[] = {
        {Language::Spanish, 1632, 73, 81,
         {"100%", "Color:", "Commits", "General", "Horizontal", "Macros", "Manual", "No", "Normal", "Series", "Series…", "Solver", "Solver…", "Subtotal", "Tabular", "Vertical", "Web", "Zoom", "Zoom…", "€ Euro"},
         {},
         false,
         {}},
        {Language::French, 1632, 73, 81,
         {"Action", "Actions", "Animations", "Commits", "Cube", "Date", "Description", "Double", "Format", "Formats (T)", "Fraction", "Horizontal", "Illustrations", "Information", "Interface", "Interpolation", "Macros", "Max", "Min", "Normal", "Notes", "Options", "Orange", "Orientation", "PDF (*.pdf)", "Point", "Portrait", "Protection", "Radar", "Rectangle", "Styles", "Triangle", "Type", "Validation", "Version", "Version {version}", "Web", "Zoom", "Zoom…", "double"},
         {},
         false,
         {}},
        {Language::German, 1632, 73, 81,
         {"100%", "Commits", "Cube", "Format", "Horizontal", "Information", "Interpolation", "Layout", "Layout {n}", "Linear", "Link", "Links", "Max", "Median", "Min", "Name", "Name (A–Z)", "Name:", "Normal", "Orange", "PivotChart", "PivotTable", "PivotTables", "Regression", "Solver", "Solver…", "Sparklines", "Sunburst", "Symbol", "System", "Text", "Thesaurus", "Tools", "Treemap", "Version", "Version {version}", "Web", "Zoom", "Zoom…", "€ Euro"},
         {},
         false,
         {}},
        {Language::Portuguese, 1702, 72, 81,
         {"100%", "Commits", "Decimal", "Horizontal", "Interface", "Layout", "Layout {n}", "Linear", "Links", "Link…", "Macros", "Manual", "Normal", "OK", "Radar", "Solver", "Solver…", "Subtotal", "Vertical", "Web", "Zeros", "Zoom", "Zoom…", "€ Euro"},
         {"Data\nAnalysis"},
         false,
         {}},
        {Language::Russian, 1632, 72, 81, {"100%"}, {"Data\nAnalysis"}, false, {}},
        {Language::Czech, 1632, 73, 81, {"Data", "Histogram", "Max", "Min", "Model", "Stop", "Symbol", "Text", "Web", "€ Euro"}, {}, false, {"AutoSum", "PivotTable"}},
        {Language::Serbian, 1632, 73, 81, {"100%", "Filter", "Font", "Formula", "Formula:", "Formula: {formula}", "Histogram", "Min", "Model", "PDF (*.pdf)"}, {}, false, {}},
        {Language::Chinese, 1632, 62, 81, {"100%", "Web"},
         {"Bottom\nAlign", "Data\nAnalysis", "File\nName", "Forecast\nSheet", "Middle\nAlign", "Number\nof Pages",
          "Page\nNumber", "Sheet\nName", "Text to\nColumns", "Top\nAlign", "What-If\nAnalysis"},
         false,
         {}},
        {Language::Korean, 1632, 68, 81, {"100%"},
         {"Data\nAnalysis", "Forecast\nSheet", "New\nComment", "Number\nof Pages", "What-If\nAnalysis"},
         false,
         {}},
        {Language::Japanese, 1632, 6, 81, {"100%", "Web"},
         {"Current\nDate", "Current\nTime", "File\nPath", "Go to\nFooter", "Go to\nHeader", "Page\nNumber"},
         true,
         {}},
    };
    const std::vector<catalogue::Row> rows = read_catalogue();
    // Stops here when nothing was read, rather than report the counts of each table as wrong.
    ASSERT_FALSE(rows.empty());
    for (const Table& table : tables) {
        const std::size_t language = column(table.language);
        const std::string_view code = table.language.code();
        std::size_t keys = 0, line_ends = 0, ellipses = 0;
        std::set<std::string_view> same_as_key;
        for (const catalogue::Row& row : rows) {
            // Portuguese alone in this list also holds the 70 rows of group 3, hence its 1702
            // keys.
            if (!catalogue::holds(row.group, language)) continue;
            const std::string_view key = row.key, text = row.texts[language];
            ++keys;
            // The lookup would cover an empty text with English, so a gap has to be caught here,
            // in the row itself.
            EXPECT_FALSE(text.empty()) << code << " " << key;
            // Compares with the whole key, context included: French "Orientation" counts as
            // unchanged, while "Page Layout|Orientation" does not, although it shows the same
            // word.
            if (text == key) same_as_key.insert(key);

            // Sorted before comparing, because a language may put them in another order.
            // Duplicates stay, so a placeholder used twice in the key must appear twice in the
            // text, spelled alike.
            std::vector<std::string_view> want = placeholders(key), got = placeholders(text);
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want) << code << " " << key;

            const std::size_t key_line_ends = count(key, "\n"), text_line_ends = count(text, "\n");
            // The two flags differ exactly when a two-line key belongs on one line. Japanese joins
            // lines, so "Sort &\nFilter" gives true != false and must have no line feed, while its
            // exception "Current\nDate" gives true != true and falls through. Chinese keeps lines,
            // so its exception "Data\nAnalysis" gives false != true and must be joined.
            if (key_line_ends > 0 && table.joins_lines != table.other_lines.contains(key)) {
                EXPECT_EQ(text_line_ends, 0u) << code << " " << key;
            } else if (table.split_lines.contains(key)) {
                EXPECT_EQ(text_line_ends, 1u) << code << " " << key;
            } else {
                // Also covers one-line keys, whose text must then stay on one line; those add
                // nothing to the count below.
                EXPECT_EQ(text_line_ends, key_line_ends) << code << " " << key;
                line_ends += key_line_ends == 1 && text_line_ends == 1;
            }

            if (key.ends_with("…")) {
                // One ellipsis at the end and none elsewhere. The counter after it goes by the
                // key, so a row whose text fails here is still counted.
                EXPECT_TRUE(text.ends_with("…") && count(text, "…") == 1) << code << " " << text;
                ++ellipses;
            }
            // Applies to texts whose key has no ellipsis too, so three full stops cannot stand in
            // for the single character anywhere.
            EXPECT_EQ(count(text, "..."), 0u) << code << " " << text;
            // French sets a blank before a colon or a percent sign.
            if (table.language == Language::French) {
                // Starting at 1 keeps text[at - 1] inside the text. Only the plain blank passes,
                // since a no-break space ends in a different byte. "Légende : Aucune" and "100 %"
                // are accepted forms.
                for (std::size_t at = text.find_first_of(":%", 1); at != std::string_view::npos;
                     at = text.find_first_of(":%", at + 1)) {
                    EXPECT_EQ(text[at - 1], ' ') << code << " " << text;
                }
            }
            // Czech sets a blank between a number and its percent sign.
            if (table.language == Language::Czech) {
                // Unlike in French, colons are left alone here: "100 %" passes and "100%" fails,
                // while "Name:" would not be looked at.
                for (std::size_t at = text.find('%', 1); at != std::string_view::npos; at = text.find('%', at + 1)) {
                    EXPECT_EQ(text[at - 1], ' ') << code << " " << text;
                }
            }
            // Serbian is written in Latin letters only: no Cyrillic (U+0400 to U+04FF, lead bytes D0 to D3).
            if (table.language == Language::Serbian) {
                // Counting bytes is enough, since UTF-8 continuation bytes stay below C0 and
                // cannot be taken for a lead byte. Letters such as "č" and "š" start with C4 or C5
                // and pass. The casts matter where char is signed, as these bytes would then be
                // negative.
                EXPECT_EQ(std::count_if(text.begin(), text.end(),
                                        [](char c) { return static_cast<unsigned char>(c) >= 0xD0 &&
                                                            static_cast<unsigned char>(c) <= 0xD3; }),
                          0)
                    << code << " " << text;
            }
            // Portuguese keeps a caption's colon; it and Korean end a sentence exactly where the key does.
            if (table.language == Language::Portuguese) {
                // Compared in both directions: a colon that the text adds fails just like one that
                // it drops.
                EXPECT_EQ(text.ends_with(":"), key.ends_with(":")) << code << " " << text;
            }
            if (table.language == Language::Portuguese || table.language == Language::Korean) {
                // "Nothing to print." has to give a sentence with a full stop, as "Nada para
                // imprimir." does, and a label without one must not gain it.
                EXPECT_EQ(text.ends_with("."), key.ends_with(".")) << code << " " << text;
            }
            // Japanese and Korean set a blank after a label's colon.
            if (table.language == Language::Japanese || table.language == Language::Korean) {
                // "범례: 없음" passes. A text that ends in a plain colon fails, because no blank
                // follows it, and the size test keeps the read inside the text. A full-width colon
                // is a different character and is not looked at.
                for (std::size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', at + 1)) {
                    EXPECT_TRUE(at + 1 < text.size() && text[at + 1] == ' ') << code << " " << text;
                }
            }
            // Chinese sets a blank between Han and Latin text, writes a label's colon full-width
            // and ends a sentence with "。" exactly where the key ends one.
            if (table.language == Language::Chinese) {
                // Works on code points, as a Han character takes three bytes in UTF-8 and
                // neighbours could not be told apart byte by byte. Text that does not decode
                // becomes an empty string and leaves no pairs to compare.
                const std::u32string points = catalogue::code_points(text).value_or(U"");
                for (std::size_t at = 1; at < points.size(); ++at) {
                    const char32_t before = points[at - 1], after = points[at];
                    // Looks at each pair of neighbours both ways round: "按 Enter" passes because a
                    // blank stands between the two, and "按Enter" would fail. A plain colon right
                    // after a Han character fails as well, whereas the full-width one belongs to
                    // neither side and passes.
                    EXPECT_FALSE((is_han(before) && (is_latin_side(after) || after == ':')) ||
                                 (is_latin_side(before) && is_han(after)))
                        << code << " " << text;
                }
                EXPECT_EQ(text.ends_with("。"), key.ends_with(".")) << code << " " << text;
            }
            // The hint must survive unchanged, its leading blank included: " (⌘B)" closes "Bold
            // (⌘B)" and also the Chinese "粗体 (⌘B)". Brackets that hold ordinary words are not
            // hints and may be translated, even with full-width brackets.
            if (const std::string_view hint = shortcut_hint(key); !hint.empty()) {
                EXPECT_TRUE(text.ends_with(hint)) << code << " " << text;
            }
        }
        // The checks above run only for rows that are there, so rows that went missing are caught
        // by these totals.
        EXPECT_EQ(keys, table.keys) << code;
        EXPECT_EQ(line_ends, table.line_ends) << code;
        EXPECT_EQ(ellipses, table.ellipses) << code;
        // Set equality works both ways: a text newly equal to its key fails, and so does a listed
        // key that has since been translated.
        EXPECT_EQ(same_as_key, table.same_as_key) << code;
    }
}

// The product's name is "Plenara Zarara"; worksheets are "Sheets", in every language.
TEST(TranslationTables, NameTheProductOnlyInFull) {
    // Finds each "Zarara" and looks back for the rest of the name. The product is 14 long and the
    // word 6, so the 8 characters of "Plenara " must stand right before it. A line feed inside the
    // name fails too.
    const auto names_only_the_product = [](std::string_view text) {
        constexpr std::string_view product = "Plenara Zarara";
        // The distance is tested before the subtraction, which would wrap for a word that starts
        // less than 8 from the beginning of the text.
        for (std::size_t at = text.find("Zarara"); at != std::string_view::npos; at = text.find("Zarara", at + 1))
            if (at < product.size() - 6 || text.substr(at - (product.size() - 6), product.size()) != product)
                return false;
        return true;
    };
    // The loop keeps the returned rows alive to its end. A catalogue that does not read has
    // already failed the test inside read_catalogue, so the empty list it then gives does not pass
    // unnoticed.
    for (const catalogue::Row& row : read_catalogue()) {
        // Keys are held to the rule as well, because they are what English shows.
        EXPECT_TRUE(names_only_the_product(row.key)) << row.key;
        for (const std::string& text : row.texts) EXPECT_TRUE(names_only_the_product(text)) << row.key << ": " << text;
    }
}

// Rows whose wording is fixed, read back through the lookup.
TEST(TranslationTables, GiveTheFixedRows) {
    struct Case {
        Language language;
        std::string_view key, text;
    };
    // The context before the bar can change the wording: Spanish "View" is "Vista" but "Sheet
    // Options|View" is "Ver". Different keys may also share a text, as Portuguese "Close" and
    // "Dismiss" do. Some entries show the fallback: "OK" is missing from the unchanged texts
    // listed for Spanish above, so it comes back here because Spanish holds no row for it.
    const Case cases[] = {
        {Language::Spanish, "Home", "Inicio"},
        {Language::Spanish, "Page Layout", "Disposición de página"},
        {Language::Spanish, "Page\nLayout", "Diseño\nde página"},
        {Language::Spanish, "View", "Vista"},
        {Language::Spanish, "Sheet Options|View", "Ver"},
        {Language::Spanish, "Options|Save", "Guardar"},
        {Language::Spanish, "Sort &\nFilter", "Ordenar\ny filtrar"},
        {Language::Spanish, "Merge & Center", "Combinar y centrar"},
        {Language::Spanish, "Bold (⌘B)", "Negrita (⌘B)"},
        {Language::Spanish, "AutoSum", "Autosuma"},
        {Language::Spanish, "Format Cells…", "Formato de celdas…"},
        {Language::Spanish, "Page {page} of {pages}", "Página {page} de {pages}"},
        {Language::Spanish, "{n} days ago", "hace {n} días"},
        {Language::Spanish, "{n} h ago", "hace {n} h"},
        {Language::Spanish, "Legend: None", "Leyenda: ninguna"},
        {Language::Spanish, "Top 10%", "10% superior"},
        {Language::Spanish, "PivotTable Fields", "Campos de tabla dinámica"},
        {Language::Spanish, "Show as % of Grand Total", "Mostrar como % del total general"},
        {Language::Spanish, "Calculated Field…", "Campo calculado…"},
        {Language::Spanish, "Click to add data", "Haga clic para agregar datos"},
        {Language::Spanish, "Drag to freeze rows", "Arrastrar para inmovilizar filas"},
        {Language::Spanish, "Save the workbook as a web page.", "Guarda el libro como página web."},
        {Language::Spanish, "Glide the selection outline to the cell you move to instead of jumping there",
         "Desliza el contorno de la selección hasta la celda a la que te mueves en lugar de saltar"},
        {Language::Spanish, "Select destination and press Enter or choose Paste",
         "Seleccione el destino y presione Entrar o elija Pegar"},
        {Language::Spanish, "OK", "OK"},
        {Language::Spanish, "Cancel", "Cancelar"},
        {Language::French, "Home", "Accueil"},
        {Language::French, "Insert", "Insertion"},
        {Language::French, "Draw", "Dessin"},
        {Language::French, "Review", "Révision"},
        {Language::French, "View", "Affichage"},
        {Language::French, "Sheet Options|View", "Affichage"},
        {Language::French, "Options|General", "Général"},
        {Language::French, "Options|Save", "Enregistrer"},
        {Language::French, "Page Layout|Orientation", "Orientation"},
        {Language::French, "Sort &\nFilter", "Trier et\nfiltrer"},
        {Language::French, "Page\nLayout", "Mise en\npage"},
        {Language::French, "Merge & Center", "Fusionner et centrer"},
        {Language::French, "Header & Footer", "En-tête et pied de page"},
        {Language::French, "AutoSum", "Somme automatique"},
        {Language::French, "Format Cells…", "Format de cellules…"},
        {Language::French, "Formula Bar", "Barre de formule"},
        {Language::French, "Page {page} of {pages}", "Page {page} sur {pages}"},
        {Language::French, "{n} days ago", "il y a {n} jours"},
        {Language::French, "{n} min ago", "il y a {n} min"},
        {Language::French, "100%", "100 %"},
        {Language::French, "Top 10%", "10 % les plus élevés"},
        {Language::French, "Legend: None", "Légende : Aucune"},
        {Language::French, "Gridlines: Show", "Quadrillage : Afficher"},
        {Language::French, "Click to add data", "Cliquez pour ajouter des données"},
        {Language::French, "Save the workbook as a web page.", "Enregistrer le classeur en tant que page web."},
        {Language::French, "A CSV file, web page or PDF is a copy: the workbook keeps its own file.",
         "Un fichier CSV, une page web ou un PDF est une copie : le classeur conserve son propre fichier."},
        {Language::French, "Select destination and press Enter or choose Paste",
         "Sélectionnez la destination et appuyez sur Entrée ou choisissez Coller"},
        {Language::French, "Save As", "Enregistrer sous"},
        {Language::French, "Paste", "Coller"},
        {Language::French, "(unnamed)", "(unnamed)"},
        {Language::French, "OK", "OK"},
        {Language::German, "Home", "Start"},
        {Language::German, "Insert", "Einfügen"},
        {Language::German, "Paste", "Einfügen"},
        {Language::German, "Page Layout", "Seitenlayout"},
        {Language::German, "Page\nLayout", "Seiten-\nlayout"},
        {Language::German, "Data\nAnalysis", "Daten-\nanalyse"},
        {Language::German, "Cell\nStyles", "Zell-\nformate"},
        {Language::German, "Review", "Überprüfen"},
        {Language::German, "View", "Ansicht"},
        {Language::German, "Sheet Options|View", "Anzeige"},
        {Language::German, "Orientation", "Ausrichtung"},
        {Language::German, "Page Layout|Orientation", "Seitenausrichtung"},
        {Language::German, "Options|General", "Allgemein"},
        {Language::German, "Options|Save", "Speichern"},
        {Language::German, "Sort &\nFilter", "Sortieren und\nFiltern"},
        {Language::German, "Date &\nTime", "Datum &\nUhrzeit"},
        {Language::German, "Lookup &\nReference", "Nachschlagen &\nVerweisen"},
        {Language::German, "Math &\nTrig", "Mathematik &\nTrigonometrie"},
        {Language::German, "Header & Footer", "Kopf- und Fußzeile"},
        {Language::German, "Merge & Center", "Verbinden und zentrieren"},
        {Language::German, "Dark Mode", "Dunkler Modus"},
        {Language::German, "AutoSum", "AutoSumme"},
        {Language::German, "Format Cells…", "Zellen formatieren…"},
        {Language::German, "Page {page} of {pages}", "Seite {page} von {pages}"},
        {Language::German, "{n} days ago", "vor {n} Tagen"},
        {Language::German, "{n} h ago", "vor {n} Std."},
        {Language::German, "{n} min ago", "vor {n} Min."},
        {Language::German, "100%", "100%"},
        {Language::German, "Top 10%", "Obere 10 %"},
        {Language::German, "Bottom 10%", "Untere 10 %"},
        {Language::German, "Legend: None", "Legende: Keine"},
        {Language::German, "Gridlines: Show", "Gitternetzlinien: Anzeigen"},
        {Language::German, "Click to add data", "Klicken, um Daten hinzuzufügen"},
        {Language::German, "Save the workbook as a web page.", "Speichert die Arbeitsmappe als Webseite."},
        {Language::German, "Select destination and press Enter or choose Paste",
         "Ziel auswählen und die Eingabetaste drücken oder „Einfügen“ wählen"},
        {Language::German, "Options|Editing", "Bearbeiten"},
        {Language::Portuguese, "File", "Arquivo"},
        {Language::Portuguese, "Home", "Página Inicial"},
        {Language::Portuguese, "Insert", "Inserir"},
        {Language::Portuguese, "Enter", "Inserir"},
        {Language::Portuguese, "Draw", "Desenhar"},
        {Language::Portuguese, "Page Layout", "Layout da Página"},
        {Language::Portuguese, "Page\nLayout", "Layout\nde Página"},
        {Language::Portuguese, "Review", "Revisão"},
        {Language::Portuguese, "View", "Exibir"},
        {Language::Portuguese, "Sheet Options|View", "Exibir"},
        {Language::Portuguese, "Automate", "Automatizar"},
        {Language::Portuguese, "Cancel", "Cancelar"},
        {Language::Portuguese, "Fill", "Preencher"},
        {Language::Portuguese, "Format Cells|Fill", "Preenchimento"},
        {Language::Portuguese, "Up", "Para Cima"},
        {Language::Portuguese, "Close", "Fechar"},
        {Language::Portuguese, "Dismiss", "Fechar"},
        {Language::Portuguese, "Auto", "Automático"},
        {Language::Portuguese, "Automatic", "Automático"},
        {Language::Portuguese, "Line", "Linhas"},
        {Language::Portuguese, "Rows", "Linhas"},
        {Language::Portuguese, "Info", "Informações"},
        {Language::Portuguese, "Information", "Informações"},
        {Language::Portuguese, "Paper Size", "Tamanho"},
        {Language::Portuguese, "Page Breaks", "Quebras"},
        {Language::Portuguese, "Data\nAnalysis", "Análise de Dados"},
        {Language::Portuguese, "Data Analysis", "Análise de Dados"},
        {Language::Portuguese, "Header &\nFooter", "Cabeçalho e\nRodapé"},
        {Language::Portuguese, "Action\nJournal", "Registro\nde Ações"},
        {Language::Portuguese, "About\nPlenara Zarara", "Sobre o\nPlenara Zarara"},
        {Language::Portuguese, "Find & Select", "Localizar e Selecionar"},
        {Language::Portuguese, "Merge & Center", "Mesclar e Centralizar"},
        {Language::Portuguese, "Accounting Number Format", "Formato de Número Contábil"},
        {Language::Portuguese, "Above Average", "Acima da Média"},
        {Language::Portuguese, "Insert Sheet", "Inserir Planilha"},
        {Language::Portuguese, "Rename Sheet", "Renomear Planilha"},
        {Language::Portuguese, "Protect Sheet…", "Proteger Planilha…"},
        {Language::Portuguese, "Add footer", "Adicionar rodapé"},
        {Language::Portuguese, "Blank workbook", "Pasta de trabalho em branco"},
        {Language::Portuguese, "Bottom Margin", "Margem inferior"},
        {Language::Portuguese, "Change File Type", "Alterar tipo de arquivo"},
        {Language::Portuguese, "Fit Sheet on One Page", "Ajustar planilha em uma página"},
        {Language::Portuguese, "Add to Dictionary", "Adicionar ao dicionário"},
        {Language::Portuguese, "Anova: Single Factor", "Anova: fator único"},
        {Language::Portuguese, "Table Design", "Design de Tabela"},
        {Language::Portuguese, "Zoom to 100%", "Zoom em 100%"},
        {Language::Portuguese, "100% Stacked Bar", "Barras 100% Empilhadas"},
        {Language::Portuguese, "Paste (⌘V)", "Colar (⌘V)"},
        {Language::Portuguese, "Undo (⌘Z)", "Desfazer (⌘Z)"},
        {Language::Portuguese, "Insert Function (⇧F3)", "Inserir Função (⇧F3)"},
        {Language::Portuguese, "Page {page} of {pages}", "Página {page} de {pages}"},
        {Language::Portuguese, "{n} days ago", "há {n} dias"},
        {Language::Portuguese, "{n} min ago", "há {n} min"},
        {Language::Portuguese, "OK", "OK"},
        {Language::Portuguese, "€ Euro", "€ Euro"},
        {Language::Portuguese, "Nothing to print.", "Nada para imprimir."},
        {Language::Portuguese, "No workbook is open.", "Nenhuma pasta de trabalho está aberta."},
        {Language::Portuguese, "Save the workbook as a web page.", "Salve a pasta de trabalho como uma página da Web."},
        {Language::Portuguese, "Select destination and press Enter or choose Paste",
         "Selecione o destino e pressione Enter ou escolha Colar"},
        {Language::Portuguese, "Sheet structure is locked: sheets can't be added, moved, renamed or deleted.",
         "A estrutura das planilhas está bloqueada: não é possível adicionar, mover, renomear nem excluir planilhas."},
        {Language::Portuguese, "Lock the sheet structure so sheets can't be added, moved, renamed or deleted.",
         "Bloqueie a estrutura das planilhas para que não possam ser adicionadas, movidas, renomeadas nem excluídas."},
        {Language::Portuguese, "PivotTable Fields", "Campos da Tabela Dinâmica"},
        {Language::Portuguese, "Options|Editing", "Edição"},
        {Language::Russian, "Home", "Главная"},
        {Language::Russian, "Insert", "Вставить"},
        {Language::Russian, "Paste", "Вставить"},
        {Language::Russian, "Back", "Назад"},
        {Language::Russian, "Previous", "Назад"},
        {Language::Russian, "View", "Вид"},
        {Language::Russian, "Sheet Options|View", "На экране"},
        {Language::Russian, "Options|General", "Общие"},
        {Language::Russian, "Options|Save", "Сохранение"},
        {Language::Russian, "Orientation", "Ориентация"},
        {Language::Russian, "Page Layout|Orientation", "Ориентация"},
        {Language::Russian, "Header &\nFooter", "Верхний и\nнижний колонтитулы"},
        {Language::Russian, "What-If\nAnalysis", "Анализ «что\nесли»"},
        {Language::Russian, "Data\nAnalysis", "Анализ данных"},
        {Language::Russian, "Data Analysis", "Анализ данных"},
        // А and Я are Cyrillic letters, not Latin ones.
        {Language::Russian, "Sort A to Z", "Сортировка от \u0410 до \u042F"},
        {Language::Russian, "CSV (Comma delimited)", "CSV (разделители — запятые)"},
        {Language::Russian, "Bold (⌘B)", "Полужирный (⌘B)"},
        {Language::Russian, "Copy (⌘C)", "Копировать (⌘C)"},
        {Language::Russian, "100%", "100%"},
        {Language::Russian, "Page {page} of {pages}", "Страница {page} из {pages}"},
        {Language::Russian, "{n} days ago", "{n} дн. назад"},
        {Language::Russian, "{n} years ago", "{n} г. назад"},
        {Language::Russian, "No workbook is open.", "Нет открытых книг."},
        {Language::Russian, "Select destination and press Enter or choose Paste",
         "Выберите место вставки и нажмите Enter или выберите «Вставить»"},
        {Language::Russian, "Lock the sheet structure so sheets can't be added, moved, renamed or deleted.",
         "Заблокировать структуру листов, чтобы их нельзя было добавлять, перемещать, переименовывать или удалять."},
        {Language::Russian, "Copy", "Копировать"},
        {Language::Russian, "Cancel", "Отмена"},
        {Language::Russian, "Options|Editing", "Правка"},
        {Language::Czech, "Home", "Domů"},
        {Language::Czech, "Insert", "Vložit"},
        {Language::Czech, "Paste", "Vložit"},
        {Language::Czech, "Calculate", "Přepočítat"},
        {Language::Czech, "Calculate Now", "Přepočítat"},
        {Language::Czech, "Close", "Zavřít"},
        {Language::Czech, "Dismiss", "Zavřít"},
        {Language::Czech, "Auto", "Automaticky"},
        {Language::Czech, "Automatic", "Automaticky"},
        {Language::Czech, "Header", "Záhlaví"},
        {Language::Czech, "Headings", "Záhlaví"},
        {Language::Czech, "Save", "Uložit"},
        {Language::Czech, "Options|Save", "Uložit"},
        {Language::Czech, "Unhide", "Zobrazit"},
        {Language::Czech, "Sheet Options|View", "Zobrazit"},
        {Language::Czech, "View", "Zobrazení"},
        {Language::Czech, "General", "Obecný"},
        {Language::Czech, "Options|General", "Obecné"},
        {Language::Czech, "Orientation", "Orientace textu"},
        {Language::Czech, "Page Layout|Orientation", "Orientace"},
        {Language::Czech, "Cancel", "Zrušit"},
        {Language::Czech, "Data", "Data"},
        {Language::Czech, "AutoSum", "Automatický\nsoučet"},
        {Language::Czech, "PivotTable", "Kontingenční\ntabulka"},
        {Language::Czech, "Header &\nFooter", "Záhlaví a\nzápatí"},
        {Language::Czech, "Find & Select", "Najít a vybrat"},
        {Language::Czech, "Bold (⌘B)", "Tučné (⌘B)"},
        {Language::Czech, "100%", "100 %"},
        {Language::Czech, "Zoom to 100%", "Přiblížit na 100 %"},
        {Language::Czech, "£ English (United Kingdom)", "£ Angličtina (Spojené království)"},
        {Language::Czech, "Page {page} of {pages}", "Stránka {page} z {pages}"},
        {Language::Czech, "{n} days ago", "před {n} dny"},
        {Language::Czech, "Select destination and press Enter or choose Paste",
         "Vyberte cíl a stiskněte Enter nebo zvolte Vložit"},
        {Language::Czech, "Sheet structure is locked: sheets can't be added, moved, renamed or deleted.",
         "Struktura listů je zamčená: listy nelze přidávat, přesouvat, přejmenovávat ani odstraňovat."},
        {Language::Czech, "Lock the sheet structure so sheets can't be added, moved, renamed or deleted.",
         "Zamkne strukturu listů, aby listy nebylo možné přidávat, přesouvat, přejmenovávat ani odstraňovat."},
        {Language::Czech, "OK", "OK"},
        {Language::Czech, "home", "home"},
        {Language::Czech, "Options|Editing", "Úpravy"},
        {Language::Serbian, "Home", "Početna"},
        {Language::Serbian, "Insert", "Umetni"},
        {Language::Serbian, "Draw", "Crtanje"},
        {Language::Serbian, "Page Layout", "Izgled stranice"},
        {Language::Serbian, "Data", "Podaci"},
        {Language::Serbian, "Review", "Pregled"},
        {Language::Serbian, "View", "Prikaz"},
        {Language::Serbian, "Sheet Options|View", "Prikaz"},
        {Language::Serbian, "File", "Datoteka"},
        {Language::Serbian, "Paste", "Nalepi"},
        {Language::Serbian, "Save", "Sačuvaj"},
        {Language::Serbian, "Options|Save", "Sačuvaj"},
        {Language::Serbian, "Options|General", "Opšte"},
        {Language::Serbian, "Page Layout|Orientation", "Orijentacija"},
        {Language::Serbian, "Clear", "Obriši"},
        {Language::Serbian, "Delete", "Obriši"},
        {Language::Serbian, "Filter", "Filter"},
        {Language::Serbian, "Ready", "Spremno"},
        {Language::Serbian, "Header &\nFooter", "Zaglavlje i\npodnožje"},
        {Language::Serbian, "What-If\nAnalysis", "Analiza\nšta-ako"},
        {Language::Serbian, "Legend: Bottom", "Legenda: Dole"},
        {Language::Serbian, "Bold (⌘B)", "Podebljano (⌘B)"},
        {Language::Serbian, "Page {page} of {pages}", "Stranica {page} od {pages}"},
        {Language::Serbian, "{n} days ago", "pre {n} dana"},
        {Language::Serbian, "{n} years ago", "pre {n} god."},
        {Language::Serbian, "Drag to freeze columns", "Prevuci da zamrzneš kolone"},
        {Language::Serbian, "Click to add data", "Kliknite da dodate podatke"},
        {Language::Serbian, "No workbook is open.", "Nijedna radna sveska nije otvorena."},
        {Language::Serbian, "Select destination and press Enter or choose Paste",
         "Izaberi odredište i pritisni Enter ili izaberi Nalepi"},
        {Language::Serbian, "Lock the sheet structure so sheets can't be added, moved, renamed or deleted.",
         "Zaključaj strukturu listova tako da se ne mogu dodavati, premeštati, preimenovati ni brisati."},
        {Language::Serbian, "OK", "OK"},
        {Language::Serbian, "Cancel", "Otkaži"},
        {Language::Serbian, "Options|Editing", "Uređivanje"},
        {Language::Japanese, "Home", "ホーム"},
        {Language::Japanese, "Page Layout", "ページ レイアウト"},
        {Language::Japanese, "View", "表示"},
        {Language::Japanese, "Sheet Options|View", "画面"},
        {Language::Japanese, "Orientation", "方向"},
        {Language::Japanese, "Page Layout|Orientation", "印刷の向き"},
        {Language::Japanese, "Options|General", "全般"},
        {Language::Japanese, "Save", "上書き保存"},
        {Language::Japanese, "Save As", "名前を付けて保存"},
        {Language::Japanese, "Bold (⌘B)", "太字 (⌘B)"},
        {Language::Japanese, "AutoSum", "オート SUM"},
        {Language::Japanese, "Sort &\nFilter", "並べ替えとフィルター"},
        {Language::Japanese, "Current\nDate", "現在の\n日付"},
        {Language::Japanese, "Date &\nTime", "日付/時刻"},
        {Language::Japanese, "What-If\nAnalysis", "What-If 分析"},
        {Language::Japanese, "Merge & Center", "セルを結合して中央揃え"},
        {Language::Japanese, "Format Cells…", "セルの書式設定…"},
        {Language::Japanese, "Page {page} of {pages}", "{page} / {pages} ページ"},
        {Language::Japanese, "{n} days ago", "{n} 日前"},
        {Language::Japanese, "Comment", "コメント"},
        {Language::Japanese, "Comments", "コメント"},
        {Language::Japanese, "General", "標準"},
        {Language::Japanese, "Normal", "標準"},
        {Language::Japanese, "Select destination and press Enter or choose Paste",
         "貼り付け先を選び、Enter キーを押すか [貼り付け] を選びます"},
        {Language::Japanese, "Sheet structure is locked: sheets can't be added, moved, renamed or deleted.",
         "シートの構成はロックされています。シートの追加、移動、名前の変更、削除はできません。"},
        {Language::Japanese, "Options|Editing", "編集"},
        {Language::Japanese, "Cancel", "キャンセル"},
        {Language::Chinese, "New", "新建"},
        {Language::Chinese, "Home", "开始"},
        {Language::Chinese, "Draw", "绘图"},
        {Language::Chinese, "Review", "审阅"},
        {Language::Chinese, "View", "视图"},
        {Language::Chinese, "Sheet Options|View", "屏幕"},
        {Language::Chinese, "Orientation", "方向"},
        {Language::Chinese, "Page Layout|Orientation", "纸张方向"},
        {Language::Chinese, "Options|General", "常规"},
        {Language::Chinese, "Options|Save", "保存"},
        {Language::Chinese, "Auto", "自动"},
        {Language::Chinese, "Automatic", "自动"},
        {Language::Chinese, "Headings", "标题"},
        {Language::Chinese, "Title", "标题"},
        {Language::Chinese, "Subject", "主题"},
        {Language::Chinese, "Themes", "主题"},
        {Language::Chinese, "Header &\nFooter", "页眉和\n页脚"},
        {Language::Chinese, "Data\nAnalysis", "数据分析"},
        {Language::Chinese, "Data Analysis", "数据分析"},
        {Language::Chinese, "Text to\nColumns", "分列"},
        {Language::Chinese, "Top\nAlign", "顶端对齐"},
        {Language::Chinese, "Merge & Center", "合并后居中"},
        {Language::Chinese, "Different Odd & Even Pages", "奇偶页不同"},
        {Language::Chinese, "Bold (⌘B)", "粗体 (⌘B)"},
        {Language::Chinese, "Format Painter (double-click to keep it on)", "格式刷（双击可持续使用）"},
        {Language::Chinese, "CSV UTF-8 (Comma delimited) (*.csv)", "CSV UTF-8(逗号分隔) (*.csv)"},
        {Language::Chinese, "Page {page} of {pages}", "第 {page} 页，共 {pages} 页"},
        {Language::Chinese, "{n} days ago", "{n} 天前"},
        {Language::Chinese, "Select destination and press Enter or choose Paste", "选择目标位置并按 Enter，或选择“粘贴”"},
        {Language::Chinese, "Save the workbook as a web page.", "将工作簿另存为网页。"},
        {Language::Chinese, "Sheet structure is locked: sheets can't be added, moved, renamed or deleted.",
         "工作表结构已锁定：无法添加、移动、重命名或删除工作表。"},
        {Language::Chinese, "Lock the sheet structure so sheets can't be added, moved, renamed or deleted.",
         "锁定工作表结构，使工作表无法被添加、移动、重命名或删除。"},
        {Language::Chinese, "About\nPlenara Zarara", "关于\nPlenara Zarara"},
        {Language::Chinese, "Options|Editing", "编辑"},
        {Language::Chinese, "OK", "OK"},
        {Language::Korean, "New", "새로 만들기"},
        {Language::Korean, "Home", "홈"},
        {Language::Korean, "Draw", "그리기"},
        {Language::Korean, "Paste", "붙여넣기"},
        {Language::Korean, "View", "보기"},
        {Language::Korean, "Sheet Options|View", "화면"},
        {Language::Korean, "Orientation", "방향"},
        {Language::Korean, "Page Layout|Orientation", "용지 방향"},
        {Language::Korean, "Options|General", "일반"},
        {Language::Korean, "Options|Save", "저장"},
        {Language::Korean, "Horizontal", "가로"},
        {Language::Korean, "Landscape", "가로"},
        {Language::Korean, "Header", "머리글"},
        {Language::Korean, "Headings", "머리글"},
        {Language::Korean, "Header &\nFooter", "머리글 및\n바닥글"},
        {Language::Korean, "Switch\nRow/Column", "행/열\n전환"},
        {Language::Korean, "Insert\nFunction", "함수\n삽입"},
        {Language::Korean, "Data\nAnalysis", "데이터 분석"},
        {Language::Korean, "New\nComment", "새 댓글"},
        {Language::Korean, "What-If\nAnalysis", "가상 분석"},
        {Language::Korean, "Merge & Center", "병합하고 가운데 맞춤"},
        {Language::Korean, "Bold (⌘B)", "굵게 (⌘B)"},
        {Language::Korean, "AutoSum (⌘⇧T)", "자동 합계 (⌘⇧T)"},
        {Language::Korean, "Top 10 Items", "상위 10개 항목"},
        {Language::Korean, "Legend: None", "범례: 없음"},
        {Language::Korean, "CSV UTF-8 (Comma delimited) (*.csv)", "CSV UTF-8(쉼표로 분리) (*.csv)"},
        {Language::Korean, "Page {page} of {pages}", "{page}/{pages} 페이지"},
        {Language::Korean, "{n} days ago", "{n}일 전"},
        {Language::Korean, "Nothing to print.", "인쇄할 내용이 없습니다."},
        {Language::Korean, "Select destination and press Enter or choose Paste",
         "대상을 선택하고 Enter 키를 누르거나 [붙여넣기]를 선택하세요"},
        {Language::Korean, "Save the workbook as a web page.", "통합 문서를 웹 페이지로 저장합니다."},
        {Language::Korean, "Sheet structure is locked: sheets can't be added, moved, renamed or deleted.",
         "시트 구조가 잠겨 있습니다. 시트를 추가, 이동, 이름 바꾸기 또는 삭제할 수 없습니다."},
        {Language::Korean, "About\nPlenara Zarara", "Plenara Zarara\n정보"},
        {Language::Korean, "Options|Editing", "편집"},
        {Language::Korean, "Cancel", "취소"},
    };
    // Asks each language directly, so the program's current language stays as it was. EXPECT goes
    // on after a mismatch, so one run lists each wording that differs.
    for (const Case& c : cases) EXPECT_EQ(c.language.tr(c.key), c.text) << c.language.code() << " " << c.key;
}

// Whatever a language shows, its row or the English key, the font set has baked.
TEST(TranslationTables, ShowOnlyCharactersTheFontSetBakes) {
    const std::vector<catalogue::Row> rows = read_catalogue();
    ASSERT_FALSE(rows.empty());
    // English is included, as its keys are drawn from a baked set as well.
    for (std::size_t i = 0; i < Language::COUNT; ++i) {
        const Language language(static_cast<Language::Value>(i));
        // Pairs of first and last character, both included, closed by a single 0, which is the
        // form Dear ImGui takes for glyph ranges.
        const std::span<const std::uint16_t> ranges = orlith_ui::i18n::glyph_ranges(language);
        // Emptiness is tested first, since back() must not be called on an empty span. Pairs plus
        // the closing 0 make an odd count: two ranges give 5 entries.
        ASSERT_TRUE(!ranges.empty() && ranges.size() % 2 == 1 && ranges.back() == 0) << language.code();
        const auto baked = [&](char32_t c) {
            // Steps over whole pairs and stops before the closing 0: with 5 entries at takes 0 and
            // 2, and 4 + 1 is no longer below 5.
            for (std::size_t at = 0; at + 1 < ranges.size(); at += 2)
                if (c >= ranges[at] && c <= ranges[at + 1]) return true;
            return false;
        };
        for (const catalogue::Row& row : rows) {
            const std::string_view shown = language.tr(row.key);
            const std::optional<std::u32string> points = catalogue::code_points(shown);
            // Must stop the test rather than just note the failure, because *points below needs a
            // value.
            ASSERT_TRUE(points.has_value()) << language.code() << " " << row.key;
            // A line feed only breaks the line and needs no glyph. Anything above U+FFFF fails
            // outright, because the 16-bit ranges cannot name it.
            for (const char32_t c : *points)
                EXPECT_TRUE(c == '\n' || (c <= 0xFFFF && baked(c)))
                    << language.code() << " U+" << std::hex << static_cast<std::uint32_t>(c) << " in " << shown;
        }
        // The language pickers list every language in its own name.
        for (std::size_t j = 0; j < Language::COUNT; ++j) {
            const std::string_view name = Language(static_cast<Language::Value>(j)).native_name();
            // Each language's set therefore needs the characters of all the names, not just its
            // own: with English current, the names of Russian, Chinese and Korean still have to be
            // drawn. A line feed is not excused here.
            for (const char32_t c : catalogue::code_points(name).value_or(std::u32string()))
                EXPECT_TRUE(baked(c)) << language.code() << " U+" << std::hex << static_cast<std::uint32_t>(c) << " in "
                                      << name;
        }
    }
}
