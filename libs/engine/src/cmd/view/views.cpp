#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/view.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::view {
namespace {

using nlohmann::json;
using orlith_model::sheet::SheetViewMode;
using orlith_model::workbook::Workbook;
using Panes = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

constexpr std::string_view VIEWS_KEY = "_vq_custom_views";
constexpr std::string_view CUSTOM_VIEWS = "view.customViews";

std::string_view mode_name(SheetViewMode mode) {
    switch (mode) {
        case SheetViewMode::PageLayout: return "pageLayout";
        case SheetViewMode::PageBreakPreview: return "pageBreakPreview";
        case SheetViewMode::Normal: break;
    }
    return "normal";
}

// A stored value that is not an object holds no views.
json stored_views(const Workbook& book) {
    json views = automate::stash_get(book.names, VIEWS_KEY);
    return views.is_object() ? views : json::object();
}

orlith_core::Result<void, EngineError> write_views(Session& session, const json& views) {
    return edit_txn(session, [&views](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        automate::stash_set(ctx.wb, VIEWS_KEY, views);
        return {};
    });
}

json view_of(const DocState& state) {
    const Workbook& book = *state.wb;
    const auto active = book.active_sheet_index();
    const orlith_model::sheet::Sheet* sheet = active ? book.sheet(*active) : nullptr;
    json freeze;
    if (sheet && sheet->freeze) freeze = json::array({sheet->freeze->first, sheet->freeze->second});
    return json{{"freeze", std::move(freeze)},
                {"selection", state.sel.a1()},
                {"sheet", book.active_sheet},
                {"zoom", sheet ? sheet->zoom : 100}};
}

// A non-negative JSON integer below 2^32.
std::optional<std::uint32_t> pane_count(const json& value) {
    std::uint64_t count = 0;
    if (value.is_number_unsigned()) {
        count = value.get<std::uint64_t>();
    } else if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        count = static_cast<std::uint64_t>(value.get<std::int64_t>());
    } else {
        return std::nullopt;
    }
    if (count > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(count);
}

// [rows, cols, ...] freezes; anything else unfreezes.
Panes panes_of(const json& freeze) {
    if (!freeze.is_array() || freeze.size() < 2) return std::nullopt;
    const auto rows = pane_count(freeze[0]);
    const auto cols = pane_count(freeze[1]);
    if (!rows || !cols) return std::nullopt;
    return std::pair{*rows, *cols};
}

// Each step runs as its own command so it is journaled and undone on its own;
// the first failure stops the rest.
orlith_core::Result<void, EngineError> show_view(Session& session, const json& view) {
    if (const auto sheet = u32_param(view, "sheet")) {
        auto done = session.execute("sheet.activate", json{{"sheet", *sheet}});
        if (!done) return done.error();
    }
    if (const auto range = str_param(view, "selection")) {
        auto done = session.execute("selection.set", json{{"range", std::string(*range)}});
        if (!done) return done.error();
    }
    if (const auto zoom = u32_param(view, "zoom")) {
        auto done = session.execute("view.zoom", json{{"percent", *zoom}});
        if (!done) return done.error();
    }
    const json* freeze = view.is_object() ? param_value(view, "freeze") : nullptr;
    if (freeze == nullptr) return {};
    const Panes panes = panes_of(*freeze);
    return edit_txn(session, [&panes](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        const auto active = ctx.wb.active_sheet_index();
        if (!active) return EngineError{EngineError::Message{"no such sheet"}};
        auto sheet = ctx.sheet_mut(*active);
        if (!sheet) return sheet.error();
        (*sheet)->freeze = panes;
        return {};
    });
}

}  // namespace

CommandResult set_view(Session& session, const json& params, SheetViewMode mode) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    auto doc = session.doc_mut();
    if (!doc) return doc.error();
    DocState& state = **doc;
    const bool was_saved = state.wb.ptr_eq(state.saved);
    if (auto* sheet = state.wb.make_mut().sheet_mut(*index)) sheet->view = mode;
    // A view mode alone never marks a saved document as edited.
    if (was_saved) state.saved = state.wb;
    return json{{"view", mode_name(mode)}};
}

CommandResult custom_views(Session& session, const json& params) {
    const auto doc = session.doc_mut();
    if (!doc) return doc.error();
    json views = stored_views(*(*doc)->wb);
    if (const auto name = str_param(params, "save")) {
        views[std::string(*name)] = view_of(**doc);
        auto done = write_views(session, views);
        if (!done) return done.error();
    } else if (const auto shown = str_param(params, "show")) {
        const auto found = views.find(std::string(*shown));
        if (found == views.end()) return bad(CUSTOM_VIEWS, "no such view");
        auto done = show_view(session, *found);
        if (!done) return done.error();
    } else if (const auto removed = str_param(params, "delete")) {
        views.erase(std::string(*removed));
        auto done = write_views(session, views);
        if (!done) return done.error();
    }
    const auto now = session.doc();
    if (!now) return now.error();
    return stored_views(*(*now)->wb);
}

CommandResult split(Session& session, const json&) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& book = *(*doc)->wb;
    const auto active = book.active_sheet_index();
    const orlith_model::sheet::Sheet* sheet = active ? book.sheet(*active) : nullptr;
    const bool frozen = sheet && sheet->freeze;
    return session.execute(frozen ? "view.unfreezePanes" : "view.freezePanes", json::object());
}

CommandResult ruler(Session& session, const json& params) {
    const auto on = bool_param(params, "on");
    session.ruler_hidden = on ? !*on : !session.ruler_hidden;
    return json{{"on", !session.ruler_hidden}};
}

}  // namespace orlith_engine::cmd::view
