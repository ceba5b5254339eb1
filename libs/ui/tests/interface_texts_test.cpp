#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue_file.h"
#include "source_literals.h"

// Walks the interface's sources for the texts it looks up in the catalogue and
// checks that each has a row, with a text in every language whose table holds it.
namespace {

namespace catalogue = orlith_ui::i18n::catalogue;

using source_literals::calls_of;
using source_literals::identifier_at;
using source_literals::is_ident;
using source_literals::literal_at;
using source_literals::read_file;
using source_literals::skip_blanks;

// The looked-up texts of one source file, with their first line.
class TextScan {
public:
    explicit TextScan(std::string_view text) : text_(text) {
        // constexpr std::string_view NAME = "text";
        constexpr std::string_view DECL = "constexpr std::string_view ";
        for (std::size_t at = text.find(DECL); at != std::string_view::npos; at = text.find(DECL, at + 1)) {
            const auto name = identifier_at(text, at + DECL.size());
            if (!name) continue;
            std::size_t after = skip_blanks(text, at + DECL.size() + name->size());
            if (after >= text.size() || text[after] != '=') continue;
            if (const auto value = literal_at(text, skip_blanks(text, after + 1))) constants_[*name] = value->first;
        }
    }

    std::map<std::string, std::size_t> texts() {
        // tr("text") and tr(NAME), and a status set from NAME.
        for (const std::size_t at : calls_of(text_, "tr")) {
            const std::size_t arg = skip_blanks(text_, at);
            if (const auto value = literal_at(text_, arg)) {
                if (skip_blanks(text_, value->second) < text_.size() && text_[skip_blanks(text_, value->second)] == ')')
                    add(value->first, at);
            } else if (const auto name = identifier_at(text_, arg)) {
                add_constant(*name, at);
            }
        }
        for (const std::size_t at : calls_of(text_, "set_status")) {
            const std::size_t end = text_.find(';', at);
            for (const auto& [name, value] : constants_)
                if (const std::size_t used = text_.find(name, at); used < end) add(value, at);
        }
        // chooser_label(dialog, "text")
        for (const std::size_t at : calls_of(text_, "chooser_label")) {
            const std::size_t comma = text_.find(',', at);
            if (const auto value = literal_at(text_, skip_blanks(text_, comma + 1))) add(value->first, at);
        }
        // Ribbon buttons: (…, Icon::X, "label", "tooltip", …), both translated when drawn.
        for (const std::string_view button : {"big_button", "small_button", "badged_button"}) {
            for (const std::size_t at : calls_of(text_, button)) {
                const std::size_t end = text_.find(';', at);
                const std::size_t icon = text_.find("Icon::", at);
                if (icon >= end) continue;
                std::size_t next = icon + 6;
                while (next < end && is_ident(text_[next])) ++next;
                for (int k = 0; k < 2; ++k) {
                    next = skip_blanks(text_, next);
                    if (next >= end || text_[next] != ',') break;
                    const auto value = literal_at(text_, skip_blanks(text_, next + 1));
                    if (!value) break;
                    add(value->first, at);
                    next = value->second;
                }
            }
        }
        // Ribbon groups: {"name", Icon::X, …} in a source that draws groups, the name shown when one collapses.
        if (text_.find("draw_groups(") != std::string_view::npos ||
            text_.find("draw_row_groups(") != std::string_view::npos) {
            for (std::size_t at = text_.find("{\""); at != std::string_view::npos; at = text_.find("{\"", at + 1)) {
                const auto value = literal_at(text_, at + 1);
                if (!value) continue;
                const std::size_t comma = skip_blanks(text_, value->second);
                if (comma >= text_.size() || text_[comma] != ',') continue;
                std::string_view next = text_.substr(skip_blanks(text_, comma + 1));
                if (next.starts_with("icons::")) next.remove_prefix(7);
                if (next.starts_with("Icon::")) add(value->first, at);
            }
        }
        return std::move(found_);
    }

private:
    void add(const std::string& text, std::size_t at) {
        if (text.empty()) return;
        const auto line = static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + at, '\n')) + 1;
        found_.emplace(text, line);
    }
    void add_constant(const std::string& name, std::size_t at) {
        if (const auto it = constants_.find(name); it != constants_.end()) add(it->second, at);
    }

    std::string_view text_;
    std::map<std::string, std::string> constants_;
    std::map<std::string, std::size_t> found_;
};

std::string shown(std::string_view text) {
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

}  // namespace

TEST(InterfaceTexts, ScanFindsEveryFormOfLookup) {
    const std::string source = R"(
        constexpr std::string_view NO_WHAT = "Type what to find.";
        constexpr std::string_view UNUSED = "Never looked up";
        x = language.tr("Name Box") + tr("a" + b) + attr("Not a lookup");
        set_status(dialog, has_what ? std::string_view() : NO_WHAT);
        chooser_label(dialog, "Look in");
        widgets::big_button(ui, Icon::NormalView, "Switch\nWindows", "Switch Windows", true);
        badged_button(app, ui, Icon::Zoom, "Zoom to\nSelection", "Zoom to Selection", "view.zoomToSelection");
        tr("\u2715 \"x\"");
        const Group groups[] = {{"Clipboard", icons::Icon::Paste, draw}, {"Pens", Icon::Pen, draw}};
        constexpr GroupHead heads[] = {{"Proofing", Icon::Spelling}};
        draw_groups(app, ui, groups);
    )";
    std::set<std::string> texts;
    for (const auto& [text, line] : TextScan(source).texts()) texts.insert(text);
    EXPECT_EQ(texts, (std::set<std::string>{"Clipboard", "Look in", "Name Box", "Pens", "Proofing", "Switch Windows",
                                            "Switch\nWindows", "Type what to find.", "Zoom to Selection",
                                            "Zoom to\nSelection", "\u2715 \"x\""}));
}

TEST(InterfaceTexts, EveryLookedUpTextHasItsRowInEveryLanguage) {
    const auto rows = catalogue::read(read_file(ORLITH_I18N_CATALOGUE));
    ASSERT_TRUE(rows) << rows.error();
    std::map<std::string, const catalogue::Row*> by_key;
    for (const catalogue::Row& row : *rows) by_key.emplace(row.key, &row);

    const std::filesystem::path sources = std::filesystem::path(ORLITH_TESTS_DIR).parent_path() / "src";
    std::size_t looked_up = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string text = read_file(entry.path());
        const std::string file = std::filesystem::relative(entry.path(), sources).string();
        for (const auto& [key, line] : TextScan(text).texts()) {
            ++looked_up;
            const auto row = by_key.find(key);
            if (row == by_key.end()) {
                ADD_FAILURE() << file << ":" << line << ": \"" << shown(key) << "\" has no row in the catalogue";
                continue;
            }
            for (std::size_t language = 0; language < catalogue::LANGUAGES.size(); ++language) {
                if (!catalogue::holds(row->second->group, language)) continue;
                EXPECT_FALSE(row->second->texts[language].empty())
                    << file << ":" << line << ": \"" << shown(key) << "\" in " << catalogue::LANGUAGES[language];
            }
        }
    }
    EXPECT_GT(looked_up, 100u) << "the scan no longer finds the lookups";
}
