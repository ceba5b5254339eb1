#include <cmath>
#include <limits>
#include <string>

#include "a11y/atspi_names.h"
#include "a11y/extents.h"
#include "a11y/session.h"
#include "orlith_core/utf8.h"

// The Component, Action, Text and Value interfaces of the tree's nodes.
namespace orlith::a11y {

namespace {

constexpr std::uint32_t WIDGET_LAYER = 3;

std::int32_t pixels(float value) {
    if (!std::isfinite(value)) return 0;
    const double limit = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(std::clamp(double(std::lround(value)), -limit, limit));
}

Coordinates coordinates_of(std::uint32_t kind) {
    return kind <= std::uint32_t(Coordinates::Parent) ? Coordinates(kind) : Coordinates::Screen;
}

// Component

int get_extents(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    std::uint32_t kind = 0;
    if (const int r = sd_bus_message_read(call, "u", &kind); r < 0) return r;
    return on_node(call, userdata, error, [&](const Target& at) {
        const auto b = extents(*at.tree, at.index, coordinates_of(kind));
        return sd_bus_reply_method_return(call, "(iiii)", pixels(b.x), pixels(b.y), pixels(b.width), pixels(b.height));
    });
}

int get_position(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    std::uint32_t kind = 0;
    if (const int r = sd_bus_message_read(call, "u", &kind); r < 0) return r;
    return on_node(call, userdata, error, [&](const Target& at) {
        const auto b = extents(*at.tree, at.index, coordinates_of(kind));
        return sd_bus_reply_method_return(call, "ii", pixels(b.x), pixels(b.y));
    });
}

int get_size(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target& at) {
        const auto& b = at.node().bounds;
        return sd_bus_reply_method_return(call, "ii", pixels(b.width), pixels(b.height));
    });
}

int contains(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    std::int32_t x = 0, y = 0;
    std::uint32_t kind = 0;
    if (const int r = sd_bus_message_read(call, "iiu", &x, &y, &kind); r < 0) return r;
    return on_node(call, userdata, error, [&](const Target& at) {
        const auto b = extents(*at.tree, at.index, coordinates_of(kind));
        const bool inside = float(x) >= b.x && float(y) >= b.y && float(x) < b.x + b.width && float(y) < b.y + b.height;
        return sd_bus_reply_method_return(call, "b", int(inside));
    });
}

int accessible_at_point(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    std::int32_t x = 0, y = 0;
    std::uint32_t kind = 0;
    if (const int r = sd_bus_message_read(call, "iiu", &x, &y, &kind); r < 0) return r;
    return on_node(call, userdata, error, [&](const Target& at) {
        const auto& session = session_of(userdata);
        const auto found = node_at_point(*at.tree, at.index, float(x), float(y), coordinates_of(kind));
        return reply_reference(call, found ? session.reference(*at.tree, *found)
                                           : Reference{session.unique_name, std::string(NULL_PATH)});
    });
}

int layer(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target&) { return sd_bus_reply_method_return(call, "u", WIDGET_LAYER); });
}

int z_order(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target&) { return sd_bus_reply_method_return(call, "n", std::int16_t(0)); });
}

// Focus moves only as the user moves it.
int grab_focus(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target&) { return sd_bus_reply_method_return(call, "b", 0); });
}

int alpha(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target&) { return sd_bus_reply_method_return(call, "d", 1.0); });
}

const sd_bus_vtable COMPONENT[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", contains, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", accessible_at_point, 0),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", get_extents, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", get_position, 0),
    SD_BUS_METHOD("GetSize", "", "ii", get_size, 0),
    SD_BUS_METHOD("GetLayer", "", "u", layer, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", z_order, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", grab_focus, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", alpha, 0),
    SD_BUS_VTABLE_END,
};

// Action

int action_count(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* userdata,
                 sd_bus_error* error) {
    return get_node(path, userdata, error, [&](const Target& at) {
        return sd_bus_message_append(reply, "i", std::int32_t(actions_of(at.node().actions).size()));
    });
}

// Answers the name of the action the call numbers, or an empty text for none.
int action_text(sd_bus_message* call, void* userdata, sd_bus_error* error, bool named) {
    std::int32_t number = 0;
    if (const int r = sd_bus_message_read(call, "i", &number); r < 0) return r;
    return on_node(call, userdata, error, [&](const Target& at) {
        const auto actions = actions_of(at.node().actions);
        const bool known = named && number >= 0 && std::size_t(number) < actions.size();
        const std::string text = known ? std::string(action_name(actions[std::size_t(number)])) : std::string();
        return sd_bus_reply_method_return(call, "s", text.c_str());
    });
}

int action_name_of(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return action_text(call, userdata, error, true);
}

int action_blank(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return action_text(call, userdata, error, false);
}

int all_actions(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target& at) {
        sd_bus_message* reply = nullptr;
        int r = sd_bus_message_new_method_return(call, &reply);
        if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "(sss)");
        for (const auto action : actions_of(at.node().actions)) {
            const std::string name(action_name(action));
            if (r >= 0) r = sd_bus_message_append(reply, "(sss)", name.c_str(), name.c_str(), "");
        }
        if (r >= 0) r = sd_bus_message_close_container(reply);
        if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return r;
    });
}

int do_action(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    std::int32_t number = 0;
    if (const int r = sd_bus_message_read(call, "i", &number); r < 0) return r;
    return on_node(call, userdata, error, [&](const Target& at) {
        const auto actions = actions_of(at.node().actions);
        if (number < 0 || std::size_t(number) >= actions.size()) return sd_bus_reply_method_return(call, "b", 0);
        session_of(userdata).exchange->request(at.node().id, actions[std::size_t(number)]);
        return sd_bus_reply_method_return(call, "b", 1);
    });
}

const sd_bus_vtable ACTION[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", action_count, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", action_blank, 0),
    SD_BUS_METHOD("GetName", "i", "s", action_name_of, 0),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", action_name_of, 0),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", action_blank, 0),
    SD_BUS_METHOD("GetActions", "", "a(sss)", all_actions, 0),
    SD_BUS_METHOD("DoAction", "i", "b", do_action, 0),
    SD_BUS_VTABLE_END,
};

// Text

int character_count(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* userdata,
                    sd_bus_error* error) {
    return get_node(path, userdata, error, [&](const Target& at) {
        return sd_bus_message_append(reply, "i", std::int32_t(orlith_core::utf8::count_chars(at.node().text)));
    });
}

// The caret is not reported; screen readers read from the start.
int caret_offset(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* userdata,
                 sd_bus_error* error) {
    return get_node(path, userdata, error, [&](const Target&) { return sd_bus_message_append(reply, "i", 0); });
}

int get_text(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    std::int32_t start = 0, end = 0;
    if (const int r = sd_bus_message_read(call, "ii", &start, &end); r < 0) return r;
    return on_node(call, userdata, error, [&](const Target& at) {
        return sd_bus_reply_method_return(call, "s", std::string(text_between(at.node().text, start, end)).c_str());
    });
}

int character_at(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    std::int32_t offset = 0;
    if (const int r = sd_bus_message_read(call, "i", &offset); r < 0) return r;
    return on_node(call, userdata, error, [&](const Target& at) {
        const auto one = text_between(at.node().text, offset, offset < 0 ? offset : offset + 1);
        std::size_t pos = 0;
        const std::int32_t code = one.empty() ? 0 : std::int32_t(orlith_core::utf8::decode(one, pos));
        return sd_bus_reply_method_return(call, "i", code);
    });
}

int set_caret(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    std::int32_t offset = 0;
    if (const int r = sd_bus_message_read(call, "i", &offset); r < 0) return r;
    return on_node(call, userdata, error, [&](const Target&) { return sd_bus_reply_method_return(call, "b", 0); });
}

int selection_count(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target&) { return sd_bus_reply_method_return(call, "i", 0); });
}

const sd_bus_vtable TEXT[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", character_count, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", caret_offset, 0, 0),
    SD_BUS_METHOD("GetText", "ii", "s", get_text, 0),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", character_at, 0),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", set_caret, 0),
    SD_BUS_METHOD("GetNSelections", "", "i", selection_count, 0),
    SD_BUS_VTABLE_END,
};

// Value

int range_value(sd_bus*, const char* path, const char*, const char* property, sd_bus_message* reply,
                void* userdata, sd_bus_error* error) {
    return get_node(path, userdata, error, [&](const Target& at) {
        const auto range = at.node().range.value_or(orlith_ui::a11y::Range{});
        const std::string_view p = property;
        const double value = p == "MinimumValue"   ? range.minimum
                             : p == "MaximumValue" ? range.maximum
                             : p == "CurrentValue" ? range.value
                                                   : 0.0;
        return sd_bus_message_append(reply, "d", value);
    });
}

int value_text(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* userdata,
               sd_bus_error* error) {
    return get_node(path, userdata, error, [&](const Target&) { return sd_bus_message_append(reply, "s", ""); });
}

const sd_bus_vtable VALUE[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("MinimumValue", "d", range_value, 0, 0),
    SD_BUS_PROPERTY("MaximumValue", "d", range_value, 0, 0),
    SD_BUS_PROPERTY("MinimumIncrement", "d", range_value, 0, 0),
    SD_BUS_PROPERTY("CurrentValue", "d", range_value, 0, 0),
    SD_BUS_PROPERTY("Text", "s", value_text, 0, 0),
    SD_BUS_VTABLE_END,
};

// Each interface is found only on the nodes that serve it.
template <bool (*Serves)(const orlith_ui::a11y::Node&)>
int find(sd_bus*, const char* path, const char*, void* userdata, void** found, sd_bus_error*) {
    const auto at = target(session_of(userdata), path);
    if (!at || !Serves(at->node())) return 0;
    *found = userdata;
    return 1;
}

bool has_actions(const orlith_ui::a11y::Node& node) { return node.actions != 0; }
bool has_range(const orlith_ui::a11y::Node& node) { return node.range.has_value(); }

}  // namespace

bool serve_interfaces(Session& session) {
    struct Interface {
        const char* name;
        const sd_bus_vtable* table;
        sd_bus_object_find_t find;
    };
    const Interface served[] = {
        {"org.a11y.atspi.Component", COMPONENT, find<has_component>},
        {"org.a11y.atspi.Action", ACTION, find<has_actions>},
        {"org.a11y.atspi.Text", TEXT, find<has_text>},
        {"org.a11y.atspi.Value", VALUE, find<has_range>},
    };
    for (const auto& interface : served) {
        if (sd_bus_add_fallback_vtable(session.bus, nullptr, OBJECTS, interface.name, interface.table, interface.find,
                                       &session) < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace orlith::a11y
