#include <string>

#include "a11y/atspi_names.h"
#include "a11y/session.h"

// The Accessible and Application interfaces: the tree's shape, names, roles and states.
namespace orlith::a11y {

using orlith_ui::a11y::Role;

namespace {


Reference parent_of(const Session& session, const Target& at) {
    const auto parent = at.node().parent;
    if (at.index == 0 || parent < 0) return session.desktop;
    return session.reference(*at.tree, std::uint32_t(parent));
}

int property_string(sd_bus*, const char* path, const char*, const char* property, sd_bus_message* reply,
                    void* userdata, sd_bus_error* error) {
    return get_node(path, userdata, error, [&](const Target& at) {
        const std::string_view p = property;
        const auto& text = p == "Name" ? at.node().name : p == "Description" ? at.node().description : std::string();
        return sd_bus_message_append(reply, "s", text.c_str());
    });
}

int property_parent(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* userdata,
                    sd_bus_error* error) {
    return get_node(path, userdata, error, [&](const Target& at) {
        return append_reference(reply, parent_of(session_of(userdata), at));
    });
}

int property_child_count(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                         void* userdata, sd_bus_error* error) {
    return get_node(path, userdata, error, [&](const Target& at) {
        return sd_bus_message_append(reply, "i", std::int32_t(at.node().children.size()));
    });
}

int child_at_index(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    std::int32_t wanted = 0;
    if (const int r = sd_bus_message_read(call, "i", &wanted); r < 0) return r;
    return on_node(call, userdata, error, [&](const Target& at) {
        const auto& children = at.node().children;
        if (wanted < 0 || std::size_t(wanted) >= children.size()) {
            return reply_reference(call, {session_of(userdata).unique_name, std::string(NULL_PATH)});
        }
        return reply_reference(call, session_of(userdata).reference(*at.tree, children[std::size_t(wanted)]));
    });
}

int children(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target& at) {
        sd_bus_message* reply = nullptr;
        int r = sd_bus_message_new_method_return(call, &reply);
        if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "(so)");
        for (const auto child : at.node().children) {
            if (r >= 0) r = append_reference(reply, session_of(userdata).reference(*at.tree, child));
        }
        if (r >= 0) r = sd_bus_message_close_container(reply);
        if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return r;
    });
}

int parent_position(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target& at) {
        return sd_bus_reply_method_return(call, "i", position_in_parent(*at.tree, at.index));
    });
}

int role(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error,
                   [&](const Target& at) { return sd_bus_reply_method_return(call, "u", role_number(at.node().role)); });
}

int role_text(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target& at) {
        return sd_bus_reply_method_return(call, "s", std::string(role_name(at.node().role)).c_str());
    });
}

int state(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target& at) {
        auto states = at.node().states;
        if (at.tree->focus == at.node().id) states |= orlith_ui::a11y::Focused;
        const auto set = state_set(states);
        return sd_bus_reply_method_return(call, "au", 2, set[0], set[1]);
    });
}

int interfaces(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target& at) {
        const auto& node = at.node();
        sd_bus_message* reply = nullptr;
        int r = sd_bus_message_new_method_return(call, &reply);
        if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "s");
        const auto add = [&](bool served, const char* name) {
            if (served && r >= 0) r = sd_bus_message_append(reply, "s", name);
        };
        add(true, "org.a11y.atspi.Accessible");
        add(at.index == 0, "org.a11y.atspi.Application");
        add(has_component(node), "org.a11y.atspi.Component");
        add(node.actions != 0, "org.a11y.atspi.Action");
        add(has_text(node), "org.a11y.atspi.Text");
        add(node.range.has_value(), "org.a11y.atspi.Value");
        if (r >= 0) r = sd_bus_message_close_container(reply);
        if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return r;
    });
}

int no_attributes(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target&) { return sd_bus_reply_method_return(call, "a{ss}", 0); });
}

int no_relations(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    return on_node(call, userdata, error, [&](const Target&) { return sd_bus_reply_method_return(call, "a(ua(so))", 0); });
}

int application(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return reply_reference(call, {session_of(userdata).unique_name, std::string(ROOT_PATH)});
}

const sd_bus_vtable ACCESSIBLE[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", property_string, 0, 0),
    SD_BUS_PROPERTY("Description", "s", property_string, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", property_string, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", property_string, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", property_parent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", property_child_count, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", child_at_index, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", children, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", parent_position, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", no_relations, 0),
    SD_BUS_METHOD("GetRole", "", "u", role, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", role_text, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", role_text, 0),
    SD_BUS_METHOD("GetState", "", "au", state, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", no_attributes, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", application, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", interfaces, 0),
    SD_BUS_VTABLE_END,
};

int toolkit(sd_bus*, const char*, const char*, const char* property, sd_bus_message* reply, void*, sd_bus_error*) {
    const std::string_view p = property;
    return sd_bus_message_append(reply, "s", p == "ToolkitName" ? "orlith" : p == "AtspiVersion" ? "2.1" : "1");
}

int get_id(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata, sd_bus_error*) {
    return sd_bus_message_append(reply, "i", session_of(userdata).application_id);
}

int set_id(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* userdata, sd_bus_error*) {
    return sd_bus_message_read(value, "i", &session_of(userdata).application_id);
}

int locale(sd_bus_message* call, void*, sd_bus_error*) {
    std::uint32_t category = 0;
    if (const int r = sd_bus_message_read(call, "u", &category); r < 0) return r;
    return sd_bus_reply_method_return(call, "s", "");
}

const sd_bus_vtable APPLICATION[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", toolkit, 0, 0),
    SD_BUS_PROPERTY("Version", "s", toolkit, 0, 0),
    SD_BUS_PROPERTY("AtspiVersion", "s", toolkit, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", get_id, set_id, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", locale, 0),
    SD_BUS_VTABLE_END,
};

// The client-side cache is filled on demand; an empty list keeps clients that ask for it content.
int no_items(sd_bus_message* call, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(call, "a((so)(so)(so)iiassusau)", 0);
}

const sd_bus_vtable CACHE[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", no_items, 0),
    SD_BUS_VTABLE_END,
};

int find_any(sd_bus*, const char* path, const char*, void* userdata, void** found, sd_bus_error*) {
    if (!target(session_of(userdata), path)) return 0;
    *found = userdata;
    return 1;
}

int find_root(sd_bus*, const char* path, const char*, void* userdata, void** found, sd_bus_error*) {
    if (std::string_view(path) != ROOT_PATH) return 0;
    *found = userdata;
    return 1;
}

}  // namespace

bool serve_objects(Session& session) {
    return sd_bus_add_fallback_vtable(session.bus, nullptr, OBJECTS, "org.a11y.atspi.Accessible", ACCESSIBLE, find_any,
                                      &session) >= 0 &&
           sd_bus_add_fallback_vtable(session.bus, nullptr, OBJECTS, "org.a11y.atspi.Application", APPLICATION,
                                      find_root, &session) >= 0 &&
           sd_bus_add_object_vtable(session.bus, nullptr, "/org/a11y/atspi/cache", "org.a11y.atspi.Cache", CACHE,
                                    &session) >= 0;
}

}  // namespace orlith::a11y
