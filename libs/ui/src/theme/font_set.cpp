#include "orlith_ui/theme/font_set.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "font_candidates.h"
#include "font_check.h"
#include "orlith_core/log.h"
#include "orlith_ui/fonts.h"

namespace orlith_ui::theme {
namespace {

namespace log = orlith_core::log;
constexpr std::string_view TARGET = "orlith_ui::theme";

constexpr std::array<std::string_view, 8> NAMED = {"ui",          "ui-bold",          "cell",  "cell-bold",
                                                   "cell-italic", "cell-bold-italic", "serif", "mono"};

bool contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Steps 3.1 to 3.6 for one named family.
void add_named_family(gui::FontSet& set, std::string_view family, const std::vector<std::string>& defaults,
                      const std::vector<std::string>& fallbacks, const FontFiles& files) {
    std::vector<std::string> list;
    const std::vector<FontCandidate> candidates = named_candidates(family, files);
    if (std::optional<gui::FontData> data = try_load(candidates, files)) {
        std::string name = "sys-" + std::string(family);
        set.font_data.insert_or_assign(name, std::move(*data));
        list.push_back(std::move(name));
    } else if (family == "ui-bold") {
        list.emplace_back("sys-ui");
    } else if (family.starts_with("cell-")) {
        list.emplace_back("sys-cell");
    }
    list.insert(list.end(), defaults.begin(), defaults.end());
    list.insert(list.end(), fallbacks.begin(), fallbacks.end());
    std::erase_if(list, [&](const std::string& name) { return !set.font_data.contains(name); });
    set.families.insert_or_assign(std::string(family), std::move(list));
}

// Step 5: "sys-cell" goes before the first script fallback.
void add_cell_font_as_fallback(gui::FontSet& set, const std::vector<std::string>& fallbacks) {
    if (!set.font_data.contains("sys-cell")) return;
    for (std::string_view family : {"ui", "ui-bold", "serif", "mono"}) {
        const auto found = set.families.find(family);
        if (found == set.families.end() || contains(found->second, "sys-cell")) continue;
        std::vector<std::string>& list = found->second;
        const auto first_fallback =
            std::find_if(list.begin(), list.end(), [&](const std::string& name) { return contains(fallbacks, name); });
        list.insert(first_fallback, "sys-cell");
    }
}

}  // namespace

std::optional<gui::FontData> try_load(std::span<const FontCandidate> candidates, const FontFiles& files) {
    for (const FontCandidate& candidate : candidates) {
        std::optional<std::vector<std::byte>> bytes = files.read(candidate.path);
        if (!bytes) continue;
        if (!font_usable(*bytes, candidate.index)) {
            log::emit(log::Level::Warn, TARGET, [&] {
                return candidate.path + " (face " + std::to_string(candidate.index) +
                       ") is not a font file the toolkit can read";
            });
            continue;
        }
        return gui::FontData{std::make_shared<const std::vector<std::byte>>(std::move(*bytes)), candidate.index, {}};
    }
    return std::nullopt;
}

gui::FontId ui_font(float size) { return {"ui", size}; }

void drop_unparseable_fonts(gui::FontSet& set) {
    std::vector<std::string> dropped;
    for (const auto& [name, data] : set.font_data) {
        if (data.built_in() || font_usable(*data.bytes, data.index)) continue;
        log::emit(log::Level::Warn, TARGET, [&name = name] { return "the toolkit cannot parse font " + name; });
        dropped.push_back(name);
    }
    if (dropped.empty()) return;
    const auto is_dropped = [&](const std::string& name) { return contains(dropped, name); };
    for (const std::string& name : dropped) set.font_data.erase(name);
    std::erase_if(set.proportional, is_dropped);
    std::erase_if(set.monospace, is_dropped);
    for (auto& [family, list] : set.families) std::erase_if(list, is_dropped);
}

gui::FontSet font_definitions_with(i18n::Language language, std::span<const std::string> names,
                                   const FontFiles& files) {
    gui::FontSet set = gui::FontSet::defaults();
    const std::vector<std::string> default_proportional = set.proportional;
    const std::vector<std::string> default_monospace = set.monospace;

    std::vector<std::string> fallbacks;
    std::vector<std::string> loaded_paths;
    for (const FallbackFace& face : fallback_faces(language != i18n::Language::Japanese, files)) {
        for (const FontCandidate& candidate : face.candidates) {
            // A file already serving an earlier fallback ends this family's search.
            if (contains(loaded_paths, candidate.path)) break;
            if (std::optional<gui::FontData> data = try_load(std::span(&candidate, 1), files)) {
                set.font_data.insert_or_assign(face.family, std::move(*data));
                fallbacks.push_back(face.family);
                loaded_paths.push_back(candidate.path);
                break;
            }
        }
    }

    std::vector<std::string> bound;
    for (std::string_view family : NAMED) {
        add_named_family(set, family, family == "mono" ? default_monospace : default_proportional, fallbacks, files);
        bound.emplace_back(family);
    }

    for (const std::string& name : fonts::installed_among(names)) {
        for (std::string& family : fonts::bind_family(set, name)) bound.push_back(std::move(family));
    }

    add_cell_font_as_fallback(set, fallbacks);

    if (const auto ui = set.families.find("ui"); ui != set.families.end()) set.proportional = ui->second;

    drop_unparseable_fonts(set);

    std::erase_if(bound, [&](const std::string& family) {
        const auto found = set.families.find(family);
        return found == set.families.end() || found->second.empty();
    });
    fonts::set_bound(bound);
    return set;
}

}  // namespace orlith_ui::theme
