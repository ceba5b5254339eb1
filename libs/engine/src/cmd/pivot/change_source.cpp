/*
 * Points a PivotTable at another source and removes the fields that the new source has no column
 * for. The new source is read before the update starts and is handed to it, so a source that can't
 * be read ends the command with the definition unchanged. Inside the update, apply stores the
 * source text, prunes the four area lists and reports the names it dropped. Pruning an axis also
 * shifts values_position when "Σ Values" stands there.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::pivot {
namespace {

using orlith_core::utf8::eq_ignore_ascii_case;

bool kept(const pv::Source& source, std::string_view name) {
    return std::any_of(source.names.begin(), source.names.end(),
                       [&](const std::string& column) { return eq_ignore_ascii_case(column, name); });
}

// Removes the axis fields the source lacks; `position` is where the value
// fields stand on this axis, if they do.
void drop_axis(std::vector<PivotField>& fields, const pv::Source& source, std::optional<std::uint64_t>* position,
               std::vector<std::string>& dropped) {
    // The index advances only past kept fields, since an erase brings the next one to the same
    // place. For A, B, Σ Values, C the position is 2; dropping A and B lowers it to 0, so "Σ
    // Values" still stands before C.
    for (std::size_t i = 0; i < fields.size();) {
        if (kept(source, fields[i].source_col)) {
            ++i;
            continue;
        }
        dropped.push_back(fields[i].source_col);
        fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(i));
        if (position && *position && i < **position) --**position;
    }
    // With no field left after it, "Σ Values" is last, which an empty position expresses.
    if (position && *position && **position >= fields.size()) position->reset();
}

template <typename T>
void drop_listed(std::vector<T>& list, const pv::Source& source, std::vector<std::string>& dropped) {
    std::erase_if(list, [&](const T& entry) {
        if (kept(source, entry.source_col)) return false;
        dropped.push_back(entry.source_col);
        return true;
    });
}

nlohmann::json apply(PivotTable& def, const pv::Source& source, const std::string& text) {
    def.source = text;
    std::vector<std::string> dropped;
    // The position belongs to one axis, so the other call gets a null pointer and leaves it alone.
    drop_axis(def.rows, source, def.values_on_rows ? &def.values_position : nullptr, dropped);
    drop_axis(def.columns, source, def.values_on_rows ? nullptr : &def.values_position, dropped);
    drop_listed(def.values, source, dropped);
    drop_listed(def.filters, source, dropped);
    // A column used in two areas is listed once for each entry dropped.
    return nlohmann::json{{"source", text}, {"dropped", dropped}};
}

}  // namespace

Reply change_source(Session& session, const nlohmann::json& params) {
    // Either parameter will do; the error names just `source`.
    if (!str_param(params, "source") && !str_param(params, "range")) {
        return bad("pivot.changeSource", "missing `source`");
    }
    auto text = source_param(session, params);
    if (!text) return text.error();
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    auto doc = session.doc();
    if (!doc) return doc.error();
    // Read here, not by the frame, so a report whose old source is gone can still move.
    auto source = pv::read_source(*(*doc)->wb, *text, found->sheet);
    if (!source) return other(source.error());
    found = find_pivot(session, params);
    if (!found) return found.error();
    // Moved out only after read_source has used the text; the callback then stores this string as
    // the new source.
    const std::string stored = std::move(text).value();
    return update(
        session, found->sheet, found->index, replace_param(params),
        [&](PivotTable& def, const pv::Source& read) -> Reply { return apply(def, read, stored); },
        std::move(source).value());
}

}  // namespace orlith_engine::cmd::pivot
