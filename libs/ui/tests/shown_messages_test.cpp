#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue_file.h"
#include "catalogue_rows.h"
#include "orlith_ui/i18n/shown_message.h"
#include "source_literals.h"

using orlith_ui::i18n::Language;
using orlith_ui::i18n::message_key;
using orlith_ui::i18n::shown_message;

// A message is its own row, a template filled with what it matched, or its
// sentences each shown so; nothing else is changed.
TEST(ShownMessages, FillTheTemplateTheyMatch) {
    struct Case {
        Language language;
        std::string_view english, shown;
    };
    const Case cases[] = {
        // A row of its own.
        {Language::German, "Nothing to paste.", "Es gibt nichts zum Einfügen."},
        // A placeholder at the start, in the middle, at the end.
        {Language::German, "'Q1.xlsx' is password-protected. Enter its password to open it.",
         "'Q1.xlsx' ist kennwortgeschützt. Geben Sie das Kennwort ein, um die Datei zu öffnen."},
        {Language::French, "A scenario named 'Best case' already exists on this sheet.",
         "Un scénario nommé 'Best case' existe déjà dans cette feuille."},
        {Language::German, "The folder '/tmp/x' doesn't exist.", "Der Ordner „/tmp/x“ ist nicht vorhanden."},
        // Two placeholders, the second a reason that is shown as a message of its own;
        // a value in braces is put in as it is, not read as a placeholder.
        {Language::German, "We can't open 'a.xlsx': the file is not a valid zip package: bad {reason}",
         "'a.xlsx' kann nicht geöffnet werden: Die Datei ist kein gültiges ZIP-Paket: bad {reason}"},
        {Language::Japanese, "command `home.bold` is not available right now: nothing to undo",
         "コマンド `home.bold` は現在使用できません: 元に戻す操作はありません"},
        // Sentence by sentence, the unknown one as written; Japanese runs them on without a blank.
        {Language::German, "Nothing to paste. Ask again later.", "Es gibt nichts zum Einfügen. Ask again later."},
        {Language::Japanese, "Nothing to paste. No cells were found.",
         "貼り付けるものがありません。セルが見つかりませんでした。"},
        // A sentence longer than any key, clause by clause.
        {Language::German,
         "This workbook is too large to open on this computer: it holds more than 1,500,000 cells, past its opening "
         "budget of 172 MB. To open it, set ORLITH_OPEN_BUDGET_MB to a larger number of megabytes and start Plenara "
         "Zarara again.",
         "Diese Arbeitsmappe ist zu groß, um auf diesem Computer geöffnet zu werden: Sie enthält mehr als 1,500,000 "
         "Zellen, womit sie die Grenze zum Öffnen von 172 MB überschreitet. Setzen Sie zum Öffnen ORLITH_OPEN_BUDGET_MB "
         "auf eine größere Zahl von Megabyte und starten Sie Plenara Zarara neu."},
        // Paragraph by paragraph.
        {Language::French, "Nothing to paste.\n\nThe file is empty.\n\n2 additional import warnings.",
         "Il n’y a rien à coller.\n\nLe fichier est vide.\n\n2 autres avertissements d’importation."},
        // Matching nothing, or in English: as written, a "|" and all.
        {Language::German, "Printer a|b is offline", "Printer a|b is offline"},
        {Language::German, "", ""},
        {Language::English, "We can't open 'a.xlsx': the file is too large: 2 GB",
         "We can't open 'a.xlsx': the file is too large: 2 GB"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown_message(c.language, c.english), c.shown) << c.english;

    EXPECT_EQ(message_key("There's no such sheet."), "There's no such sheet.");
    EXPECT_EQ(message_key("A scenario named 'x' already exists on this sheet."),
              "A scenario named '{name}' already exists on this sheet.");
    EXPECT_EQ(message_key("Nothing to paste. No cells were found."), std::nullopt);
}

// Named, not anonymous: the tests are built in batches that share a scope.
namespace shown_messages_scan {

namespace catalogue = orlith_ui::i18n::catalogue;

// Messages the window never shows, each with the reason.
struct Excluded {
    std::string_view path;  // a file, or a folder ending in "/", under libs/
    std::string_view why;
};
constexpr Excluded EXCLUDED[] = {
    {"calc/src/eval/special_forms.cpp", "function descriptions, shown by Insert Function's help"},
    {"engine/src/sample/", "the sample workbooks' own content"},
    {"engine/src/cmd/whatif/scenario_summary.cpp", "a note written into the report sheet, workbook content"},
    {"ui/src/formula_locale/", "Spanish function help, written in Spanish"},
    {"xlsx/src/", "the readers' warnings, which the notice above the grid words itself, and the saved files' text; "
                  "the readers' refusals are details put after the sentence that names the file"},
    {"ui/src/controller/clipboard.cpp", "a log line"},
    {"ui/src/controller/open_files.cpp", "the notices above the grid, which build their own texts"},
    {"engine/src/cmd/formulas/calculation.cpp", "the stopped-calculation notice above the grid"},
    {"core/src/cell_text.cpp", "a warning of the read report, shown by the notice above the grid"},
    {"core/src/json/", "the JSON reader's detail, put after the sentence that names the file"},
    {"chart/src/trend/", "trendline names, part of the chart"},
};
// The window's own texts outside these folders are drawn by panes, pages and
// dialog bodies, and checked by the lookup scan and the drawn-text pass.
constexpr std::string_view UI_MESSAGE_FOLDERS[] = {"ui/src/controller/", "ui/src/printing/", "ui/src/widgets/"};
constexpr std::string_view SCANNED[] = {"engine", "calc", "model", "xlsx", "chart", "print", "pdf", "pages",
                                        "formula", "core", "numfmt", "ui"};

constexpr std::size_t MAX_KEY = 106;
// Where a message is cut, in turn: into sentences, at semicolons and colons, at commas.
constexpr std::string_view ENDS[] = {".?!", ";:", ","};

bool blank(char c) { return c == ' ' || c == '.' || c == ':'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool ends_a_sentence(std::string_view text) {
    while (!text.empty() && (text.back() == ')' || text.back() == '"' || text.back() == '\'')) text.remove_suffix(1);
    return !text.empty() && (text.back() == '.' || text.back() == '?' || text.back() == '!');
}

// Every "{…}" as "{}", so a format string compares with a template.
std::string any_placeholders(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        out += text[at];
        if (text[at] != '{') continue;
        const std::size_t close = text.find('}', at);
        if (close == std::string_view::npos) continue;
        out += '}';
        at = close;
    }
    return out;
}

struct Found {
    std::string text;
    std::size_t line;
    bool pieced;  // one piece of a message joined with "+"
};

// The texts of a source that can reach the user as a message: full sentences,
// and whatever a fail(…) call is given, in pieces or whole. A phrase that starts
// in lower case and holds no sentence is a parameter error for agents or the
// detail a reader puts after a sentence's colon; it is shown, if at all, inside
// a sentence that has its row.
std::vector<Found> messages_of(std::string_view text, bool only_failures) {
    std::vector<std::pair<std::size_t, std::size_t>> failures;
    for (const std::size_t open : source_literals::calls_of(text, "fail")) {
        std::size_t close = open;
        for (int depth = 1; close < text.size() && depth > 0; ++close)
            depth += text[close] == '(' ? 1 : text[close] == ')' ? -1 : 0;
        failures.emplace_back(open, close);
    }
    std::vector<Found> found;
    for (const source_literals::Literal& literal : source_literals::literals(text)) {
        const std::string_view value = trimmed(literal.value);
        if (value.find(' ') == std::string_view::npos || value.find('\n') != std::string_view::npos) continue;
        const bool failure = std::any_of(failures.begin(), failures.end(), [&](const auto& call) {
            return call.first <= literal.begin && literal.end <= call.second;
        });
        if (only_failures && !failure) continue;
        const std::size_t before = text.find_last_not_of(" \n", literal.begin - 1);
        const std::size_t after = source_literals::skip_blanks(text, literal.end);
        const bool pieced = (before != std::string_view::npos && text[before] == '+') ||
                            (after < text.size() && text[after] == '+');
        const bool sentence = ends_a_sentence(value) || value.find(". ") != std::string_view::npos;
        const bool capital = std::isupper(static_cast<unsigned char>(value.front())) != 0 || value.front() == '"' ||
                             value.front() == '\'';
        // The opening words of a sentence whose rest is put together after them.
        const bool opening = pieced && literal.value.front() != ' ' &&
                             std::count(value.begin(), value.end(), ' ') >= 3 &&
                             std::string_view(" '\"(").find(literal.value.back()) != std::string_view::npos;
        if (!(sentence && (capital || pieced)) && !((failure || opening) && capital)) continue;
        const auto line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + literal.begin, '\n')) + 1;
        found.push_back({std::string(value), line, pieced});
    }
    return found;
}

// A text cut after each of `marks` that a blank follows, as the window looks a message up.
std::vector<std::string_view> cut_after(std::string_view text, std::string_view marks) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    for (std::size_t at = text.find_first_of(marks); at != std::string_view::npos;
         at = text.find_first_of(marks, at + 1)) {
        if (at + 1 < text.size() && text[at + 1] != ' ') continue;
        out.push_back(trimmed(text.substr(from, at + 1 - from)));
        from = at + 1;
    }
    if (!trimmed(text.substr(from)).empty()) out.push_back(trimmed(text.substr(from)));
    return out;
}

class Coverage {
public:
    explicit Coverage(const std::vector<catalogue::Row>& rows) {
        for (const catalogue::Row& row : rows) {
            groups_.emplace(row.key, row.group);
            if (row.key.find('{') != std::string::npos) templates_.emplace(any_placeholders(row.key), row.key);
        }
    }

    // The key a message (or a piece of one) is shown from, or none: its own, else
    // the first of its sentences, each of which has its key; a sentence longer than
    // any key (as a pieced one may be once filled), clause by clause.
    std::optional<std::string> key_of(std::string_view text, bool pieced, std::size_t level = 0) const {
        if (const auto key = whole(text, pieced)) return key;
        if (level > 0 && text.size() <= MAX_KEY && !pieced) return std::nullopt;
        if (level == std::size(ENDS)) return std::nullopt;
        const std::vector<std::string_view> parts = cut_after(text, ENDS[level]);
        if (parts.size() < 2) return key_of(text, pieced, level + 1);
        std::optional<std::string> first;
        for (const std::string_view part : parts) {
            const auto key = key_of(part, pieced, level);
            if (!key) return std::nullopt;
            if (!first) first = key;
        }
        return first;
    }

    std::size_t group_of(const std::string& key) const { return groups_.at(key); }

private:
    std::optional<std::string> whole(std::string_view text, bool pieced) const {
        if (groups_.contains(std::string(text))) return std::string(text);
        if (const auto it = templates_.find(any_placeholders(text)); it != templates_.end()) return it->second;
        if (const auto key = message_key(text)) return std::string(*key);
        if (pieced)
            for (const auto& [any, key] : templates_)
                if (key.find(text) != std::string::npos) return key;
        return std::nullopt;
    }

    std::map<std::string, std::size_t> groups_;
    std::map<std::string, std::string> templates_;
};

TEST(ShownMessages, ScanFindsEveryFormOfMessage) {
    const std::string source = R"(
        return fail("A sheet name can't be blank.");  // "Not this one."
        return fail("We can't " + verb + " " + quoted(path) + ": " + reason);
        return fail(quoted(path) + " is password-protected. "
                    "Enter its password to open it.");
        return EngineError::Message{"Nothing to paste."};
        constexpr std::string_view NO_LINK = "There's no hyperlink in this cell.";
        return other(fmt::format("A PivotTable can have at most {} calculated fields.", n));
        return fail("damaged compound file: broken sector chain");
        x = "Sheet1"; c = '"'; n = 1'000; r = R"x("Raw text.")x";
        return "The range \"" + name + "\" needs its password first.";
        return Message{"This paste is too large: it makes more than " + n + " cells."};
        log("Sum of " + name);
    )";
    std::vector<std::string> texts;
    for (const Found& found : messages_of(source, false)) texts.push_back(found.text + (found.pieced ? " +" : ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"A sheet name can't be blank.", "We can't +",
                                               "is password-protected. Enter its password to open it. +",
                                               "Nothing to paste.", "There's no hyperlink in this cell.",
                                               "A PivotTable can have at most {} calculated fields.",
                                               "\" needs its password first. +",
                                               "This paste is too large: it makes more than +"}));
}

TEST(ShownMessages, EveryMessageTheUserCanMeetHasItsRowInEveryLanguage) {
    const Coverage coverage(read_catalogue());
    const std::filesystem::path libs = std::filesystem::path(ORLITH_TESTS_DIR).parent_path().parent_path();
    std::size_t messages = 0;
    for (const std::string_view library : SCANNED) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(libs / library / "src")) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string file = std::filesystem::relative(entry.path(), libs).generic_string();
            if (std::any_of(std::begin(EXCLUDED), std::end(EXCLUDED),
                            [&](const Excluded& e) { return file.starts_with(e.path); }))
                continue;
            const bool ui_texts_too = std::any_of(std::begin(UI_MESSAGE_FOLDERS), std::end(UI_MESSAGE_FOLDERS),
                                                  [&](std::string_view folder) { return file.starts_with(folder); });
            const bool only_failures = library == "ui" && !ui_texts_too;
            for (const Found& message : messages_of(source_literals::read_file(entry.path()), only_failures)) {
                ++messages;
                const auto key = coverage.key_of(message.text, message.pieced);
                if (!key) {
                    ADD_FAILURE() << file << ":" << message.line << ": \"" << message.text
                                  << "\" has no row or template";
                } else {
                    EXPECT_EQ(coverage.group_of(*key), 1u)
                        << file << ":" << message.line << ": \"" << *key << "\" is not in every language";
                }
            }
        }
    }
    EXPECT_GT(messages, 200u) << "the scan no longer finds the messages";
}

}  // namespace shown_messages_scan
