/*
 * Builds the JSON list of commands, the session's own first and the interface's fixed table after
 * them, and narrows such a list by a search text.
 */
#include "orlith_ui/control/command_list.h"

#include <algorithm>
#include <string>

#include "orlith_core/utf8.h"

namespace orlith_ui::control {
namespace {

using nlohmann::json;

// The params text is a description for the reader; command_list passes it on without parsing it.
struct UiCommand {
    const char* id;
    const char* label;
    const char* params;
};

constexpr UiCommand UI_COMMANDS[] = {
    {"ui.ribbonTab", "Ribbon Tab", ""},
    {"view.collapseRibbon", "Collapse Ribbon", ""},
    {"view.darkMode", "Dark Mode", ""},
    {"view.theme", "Display Theme", ""},
    {"view.animations", "Animations", "{on?: bool} (toggles without it) \u2192 {on}"},
    {"options.autoComplete", "Enable AutoComplete for cell values", "{on?: bool} (toggles without it) \u2192 {on}"},
    {"view.interfaceScale", "Interface Size", "{percent: 75\u2013200 | \"auto\"} (100 = auto; clamped)"},
    {"ui.dialog", "Open Dialog", ""},
    {"ui.backstage", "File (Backstage view)", "{page?: home|new|open|info|saveAs|print|export|options|close}"},
    {"ui.printSettings", "Print Settings",
     "{printer?: discovered name, copies?: 1..999, duplex?: printerDefault|off|longEdge|shortEdge|null, "
     "grayscale?: bool, refresh?: bool} \u2192 {printer,copies,duplex,grayscale,printers,ready,busy,discovering,"
     "status,detail}; {} inspects without submitting"},
    {"ui.printSubmit", "Submit Print Job",
     "existing file.print sheet/pagination params \u2192 {printing,bytes,pending}; submits without opening a dialog"},
    {"app.language.set", "Interface Language",
     "{language: \"en\"|\"zh\"|\"ja\"|\"ko\"|\"ru\"|\"pt\"|\"de\"|\"cs\"} (alias: code)"},
    {"app.language.english", "Interface Language: English", ""},
    {"app.language.japanese", "Interface Language: Japanese", ""},
};

// Only the value is lowercased here, so the needle must already be in lower case. Anything but a
// string fails to match.
bool text_holds(const json& value, std::string_view needle) {
    return value.is_string() &&
           orlith_core::utf8::ascii_lowercase(value.get_ref<const std::string&>()).find(needle) != std::string::npos;
}

bool key_holds(const json& entry, const char* key, std::string_view needle) {
    const auto it = entry.find(key);
    return it != entry.end() && text_holds(*it, needle);
}

// Each menu level is tested by itself, so a search text spanning two levels finds nothing.
bool menu_holds(const json& entry, std::string_view needle) {
    const auto menu = entry.find("menu");
    return menu != entry.end() && menu->is_array() &&
           std::any_of(menu->begin(), menu->end(), [&](const json& level) { return text_holds(level, needle); });
}

}  // namespace

json command_list(const orlith_engine::Session& session) {
    json list = json::array();
    for (const auto& info : session.commands()) list.push_back(info.serialize());
    // These entries are listed as enabled whatever the session's state, and the ui flag marks them
    // as coming from this table.
    for (const UiCommand& command : UI_COMMANDS)
        list.push_back({{"id", command.id},
                        {"label", command.label},
                        {"params", command.params},
                        {"enabled", true},
                        {"ui", true}});
    return list;
}

json filter_commands(const json& entries, std::string_view search) {
    // An empty search returns the input untouched, including entries that are not objects, which a
    // real search drops.
    if (search.empty()) return entries;
    // Lowercased once for all entries. Only ASCII letters fold: "RIBBON" finds "ui.ribbonTab", but
    // accented letters must match exactly. The params text is not searched.
    const std::string needle = orlith_core::utf8::ascii_lowercase(search);
    json kept = json::array();
    for (const json& entry : entries)
        if (entry.is_object() && (key_holds(entry, "id", needle) || key_holds(entry, "label", needle) ||
                                  menu_holds(entry, needle)))
            kept.push_back(entry);
    return kept;
}

}  // namespace orlith_ui::control
