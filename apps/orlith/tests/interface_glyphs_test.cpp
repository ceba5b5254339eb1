#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "catalogue_file.h"
#include "host/font_atlas.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/font_set.h"

namespace gui = orlith_ui::gui;
namespace catalogue = orlith_ui::i18n::catalogue;
using orlith_ui::i18n::Language;

namespace {

// Where a character was met, for the failure message.
using Sightings = std::map<char32_t, std::string>;

void add_text(Sightings& seen, std::string_view text, const std::string& where) {
    for (const char32_t c : catalogue::code_points(text).value_or(std::u32string()))
        if (c > 0x7F) seen.emplace(c, where);
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t hex_value(std::string_view digits) {
    std::uint32_t value = 0;
    for (const char d : digits) {
        const int nibble = d >= '0' && d <= '9' ? d - '0' : d >= 'a' && d <= 'f' ? d - 'a' + 10 : d - 'A' + 10;
        value = value * 16 + static_cast<std::uint32_t>(nibble);
    }
    return value;
}

// The characters beyond ASCII in the string literals of a C++ source, written
// as themselves or as \u and \U escapes; comments and character literals are skipped.
void add_literals(Sightings& seen, const std::string& source, const std::string& where) {
    enum class In { Code, String, Char, LineComment, BlockComment } in = In::Code;
    for (std::size_t at = 0; at < source.size(); ++at) {
        const char c = source[at];
        const char next = at + 1 < source.size() ? source[at + 1] : '\0';
        switch (in) {
            case In::Code:
                if (c == '"') in = In::String;
                if (c == '\'') in = In::Char;
                if (c == '/' && next == '/') in = In::LineComment;
                if (c == '/' && next == '*') in = In::BlockComment;
                break;
            case In::String:
                if (c == '"') {
                    in = In::Code;
                } else if (c == '\\' && (next == 'u' || next == 'U')) {
                    const std::size_t digits = next == 'u' ? 4 : 8;
                    seen.emplace(hex_value(std::string_view(source).substr(at + 2, digits)), where);
                    at += 1 + digits;
                } else if (c == '\\') {
                    ++at;
                } else if (static_cast<unsigned char>(c) >= 0x80) {
                    std::size_t pos = at;
                    const char32_t point = orlith_core::utf8::decode(source, pos);
                    seen.emplace(point, where);
                    at = pos - 1;
                }
                break;
            case In::Char:
                if (c == '\\') ++at;
                if (c == '\'') in = In::Code;
                break;
            case In::LineComment:
                if (c == '\n') in = In::Code;
                break;
            case In::BlockComment:
                if (c == '*' && next == '/') {
                    in = In::Code;
                    ++at;
                }
                break;
        }
    }
}

// Every text the interface draws besides the catalogue: the literals of its
// views, widgets and icons. The font lists and the control channel's help are
// file names and texts for programs, never drawn.
Sightings literal_characters() {
    Sightings seen;
    const std::filesystem::path root = ORLITH_SOURCE_DIR;
    for (const char* folder : {"libs/ui/src", "apps/orlith/src"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::filesystem::path& path = entry.path();
            const std::string relative = path.lexically_relative(root).generic_string();
            if (relative.starts_with("libs/ui/src/theme/") || relative.starts_with("libs/ui/src/control/")) continue;
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            add_literals(seen, read_file(path), relative);
        }
    return seen;
}

std::vector<catalogue::Row> catalogue_rows() {
    auto rows = catalogue::read(read_file(ORLITH_I18N_CATALOGUE));
    if (!rows) ADD_FAILURE() << rows.error();
    return rows ? std::move(rows.value()) : std::vector<catalogue::Row>{};
}

class InterfaceGlyphs : public ::testing::Test {
protected:
    InterfaceGlyphs() : context_(ImGui::CreateContext()) {}
    ~InterfaceGlyphs() override { ImGui::DestroyContext(context_); }

private:
    ImGuiContext* context_;
};

}  // namespace

// Built from the system's fonts as the window builds it: a character missing
// from the atlas draws as the replacement glyph.
TEST_F(InterfaceGlyphs, TheAtlasOfEveryLanguageHoldsEveryCharacterTheInterfaceDraws) {
    const Sightings literals = literal_characters();
    ASSERT_TRUE(literals.contains(U'\u2026')) << "the sources were not read from " << ORLITH_SOURCE_DIR;
    const std::vector<catalogue::Row> rows = catalogue_rows();
    ASSERT_FALSE(rows.empty());
    const orlith::host::TextStyles styles{{gui::TextStyle::Body, {"ui", 13}}, {gui::TextStyle::Heading, {"ui-bold", 18}}};
    for (std::size_t i = 0; i < Language::COUNT; ++i) {
        const Language language(static_cast<Language::Value>(i));
        Sightings shown = literals;
        for (const catalogue::Row& row : rows) add_text(shown, language.tr(row.key), "the catalogue's \"" + row.key + "\"");
        orlith::host::install_fonts(orlith_ui::theme::font_definitions_with(language, {}), styles, language, 1.0f);
        for (const gui::FontId& font : {gui::FontId{"ui", 13}, gui::FontId{"ui-bold", 18}}) {
            const ImFont* baked = gui::layout_font(font);
            ASSERT_NE(baked, nullptr) << font.family;
            for (const auto& [c, where] : shown)
                EXPECT_TRUE(c <= 0xFFFF && baked->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr)
                    << language.code() << " " << font.family << ": U+" << std::hex << std::uppercase
                    << static_cast<std::uint32_t>(c) << " of " << where;
        }
    }
}
