/*
 * Lists and edits the titled cell ranges kept in a sheet's edit_ranges, each with an optional
 * password hash. allow_edit_ranges resolves the sheet and the action, then hands the current list
 * to add, modify, remove or unlock. The first three check their parameters against that list and
 * only then write, through change, which runs one edit_txn. unlock leaves the workbook alone and
 * records a pair of sheet name and range title in the document's unlocked_ranges. Each action that
 * succeeds answers with a listing made afterwards.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/review.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::review {

namespace {

using nlohmann::json;
using orlith_core::addr::RangeRef;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::features::EditRange;
using orlith_model::sheet::Sheet;

constexpr std::string_view COMMAND = "review.allowEditRanges";
constexpr std::string_view SHEET_PROTECTED = "Unprotect the sheet to change its edit ranges.";

using Ranges = std::vector<EditRange>;

EngineError invalid(std::string message) { return bad(COMMAND, std::move(message)); }

// A parameter text trimmed; empty or not a text reads as absent.
std::optional<std::string> trimmed_param(const json& params, std::string_view key) {
    const auto text = str_param(params, key);
    if (!text) return std::nullopt;
    const std::string_view kept = orlith_core::utf8::trim(*text);
    if (kept.empty()) return std::nullopt;
    return std::string(kept);
}

// The first range titled so, ASCII case ignored, other than `skip`.
std::optional<std::size_t> find_title(const Ranges& ranges, std::string_view title,
                                      std::optional<std::size_t> skip = std::nullopt) {
    // An empty `skip` compares unequal to every index, so without one the whole list is searched.
    for (std::size_t i = 0; i < ranges.size(); ++i)
        if (i != skip && eq_ignore_ascii_case(ranges[i].title, title)) return i;
    return std::nullopt;
}

// Gives the index of the range to act on. A missing title and an unknown one fail with different
// messages, so modify, remove and unlock need no checks of their own.
orlith_core::Result<std::size_t, EngineError> titled(const Ranges& ranges, const std::optional<std::string>& title) {
    if (!title) return invalid("missing `title`");
    if (const auto at = find_title(ranges, *title)) return *at;
    return invalid("no range titled " + backquoted(*title));
}

// "Range{n}" with the smallest n that no range's title takes.
std::string default_title(const Ranges& ranges) {
    // Titles are lowercased on both sides because find_title ignores ASCII case: an existing
    // "range1" must block "Range1", or add would refuse its own default.
    std::unordered_set<std::string> taken;
    for (const EditRange& range : ranges) taken.insert(orlith_core::utf8::ascii_lowercase(range.title));
    // The loop ends because k titles can block at most k of the first k + 1 names. With "Range1"
    // and "range3" in the list it returns "Range2".
    for (std::uint64_t n = 1;; ++n) {
        std::string title = "Range" + std::to_string(n);
        if (!taken.contains(orlith_core::utf8::ascii_lowercase(title))) return title;
    }
}

// A range without a password counts as unlocked. Otherwise the exact pair of sheet name and title
// must have been recorded by unlock; case matters here, so a range given another title no longer
// matches its old entry.
bool is_unlocked(const DocState& doc, const Sheet& sheet, const EditRange& range) {
    if (!range.password) return true;
    return std::ranges::find(doc.unlocked_ranges, std::pair(sheet.name, range.title)) != doc.unlocked_ranges.end();
}

// Reports only whether a password is set, so the hash itself does not leave the document through
// this answer. The sheet at `index` must exist, as it is dereferenced unchecked.
json listing(const DocState& doc, std::size_t index) {
    const Sheet& sheet = *doc.wb->sheet(index);
    json out = json::array();
    for (const EditRange& range : sheet.edit_ranges) {
        out.push_back({{"password", range.password.has_value()},
                       {"range", range_text(range.ranges)},
                       {"title", range.title},
                       {"unlocked", is_unlocked(doc, sheet, range)}});
    }
    return out;
}

// A non-empty "password" text hashed into the range; an empty one removes it.
orlith_core::Result<void, EngineError> take_password(EditRange& range, const json& params) {
    const auto password = str_param(params, "password");
    // No password parameter leaves the hash as it is, which lets modify change a title or cells
    // and keep the password.
    if (!password) return {};
    if (password->empty()) {
        range.password.reset();
        return {};
    }
    // On failure the error returns before the assignment, so the range keeps the hash it had.
    auto hash = new_password_hash(*password);
    if (!hash) return hash.error();
    range.password = std::move(*hash);
    return {};
}

// Applies `edit` to the sheet's list inside one transaction. The callers pick their index from the
// list read beforehand, so nothing may add or remove ranges between their check and this call.
orlith_core::Result<void, EngineError> change(Session& session, std::size_t index,
                                              const std::function<void(Ranges&)>& edit) {
    return edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto sheet = ctx.sheet_mut(index);
        if (!sheet) return sheet.error();
        edit((*sheet)->edit_ranges);
        return {};
    });
}

orlith_core::Result<void, EngineError> add(Session& session, std::size_t index, const Ranges& ranges,
                                           const std::optional<std::string>& given, const json& params) {
    EditRange range;
    range.title = given ? *given : default_title(ranges);
    // Only a given title can clash here, since default_title already avoids each title in the
    // list.
    if (find_title(ranges, range.title)) return invalid("a range titled " + backquoted(range.title) + " already exists");
    auto cells = target_ranges(session, params);
    if (!cells) return cells.error();
    range.ranges = std::move(*cells);
    if (auto password = take_password(range, params); !password) return password.error();
    // The lambda moves the range out, so it must run no more than once. Everything that can be
    // refused because of the parameters has been checked by now.
    return change(session, index, [&](Ranges& list) { list.push_back(std::move(range)); });
}

orlith_core::Result<void, EngineError> modify(Session& session, std::size_t index, const Ranges& ranges,
                                              const std::optional<std::string>& title, const json& params) {
    const auto at = titled(ranges, title);
    if (!at) return at.error();
    // Works on a copy, so an error in any later step leaves the stored range untouched.
    EditRange range = ranges[*at];
    if (const auto new_title = trimmed_param(params, "newTitle")) {
        // The range's own index is skipped, so "Budget" can become "BUDGET" without clashing with
        // itself.
        if (find_title(ranges, *new_title, *at))
            return invalid("a range titled " + backquoted(*new_title) + " already exists");
        range.title = *new_title;
    }
    if (auto password = take_password(range, params); !password) return password.error();
    // Cells are replaced only when the caller sends "range"; otherwise target_ranges is not asked
    // and the copy keeps its cells. add, in contrast, always asks it.
    if (params.is_object() && params.contains("range")) {
        auto cells = target_ranges(session, params);
        if (!cells) return cells.error();
        range.ranges = std::move(*cells);
    }
    return change(session, index, [&](Ranges& list) { list[*at] = std::move(range); });
}

orlith_core::Result<void, EngineError> remove(Session& session, std::size_t index, const Ranges& ranges,
                                              const std::optional<std::string>& title) {
    const auto at = titled(ranges, title);
    if (!at) return at.error();
    // The ranges after the erased one move down by one, so an index found earlier must not be used
    // again.
    return change(session, index,
                  [&](Ranges& list) { list.erase(list.begin() + static_cast<std::ptrdiff_t>(*at)); });
}

orlith_core::Result<void, EngineError> unlock(DocState& doc, std::size_t index, const Ranges& ranges,
                                              const std::optional<std::string>& title, const json& params) {
    const auto at = titled(ranges, title);
    if (!at) return at.error();
    const EditRange& range = ranges[*at];
    // Without a password there is nothing to record, as is_unlocked already answers true for such
    // a range.
    if (!range.password) return {};
    // A missing password is checked as an empty text, so it fails like any other text that does
    // not match the hash.
    auto opened = check_password(range.password, std::nullopt, str_param(params, "password").value_or(""));
    if (!opened) return opened.error();
    std::pair<std::string, std::string> pair(doc.wb->sheet(index)->name, range.title);
    // Unlocking the same range twice keeps a single entry.
    if (std::ranges::find(doc.unlocked_ranges, pair) == doc.unlocked_ranges.end())
        doc.unlocked_ranges.push_back(std::move(pair));
    return {};
}

}  // namespace

// Joins the references with commas and no spaces: A1:B2 and D4 give "A1:B2,D4". No ranges give an
// empty text.
std::string range_text(std::span<const RangeRef> ranges) {
    std::string out;
    for (const RangeRef& range : ranges) out += (out.empty() ? "" : ",") + range.a1();
    return out;
}

CommandResult allow_edit_ranges(Session& session, const json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    // The dereference relies on target_sheet having succeeded just before, so keep the two in this
    // order.
    DocState& doc = *session.active_doc();
    const std::string_view action = str_param(params, "action").value_or("list");
    const auto title = trimmed_param(params, "title");

    // These three change the sheet and are refused while it is protected. "list" and "unlock" stay
    // available then.
    const bool edits = action == "add" || action == "modify" || action == "delete";
    if (!edits && action != "list" && action != "unlock") return invalid("unknown action " + backquoted(action));
    const Sheet& sheet = *doc.wb->sheet(*index);
    if (edits && sheet.protection) return EngineError(EngineError::Message{std::string(SHEET_PROTECTED)});

    // The handle keeps this list alive while a transaction replaces the document's workbook.
    const WorkbookHandle before = doc.wb;
    const Ranges& ranges = sheet.edit_ranges;
    // A result left as constructed counts as success: "list" matches no branch below and goes
    // straight on to the listing.
    orlith_core::Result<void, EngineError> done;
    if (action == "add") {
        done = add(session, *index, ranges, title, params);
    } else if (action == "modify") {
        done = modify(session, *index, ranges, title, params);
    } else if (action == "delete") {
        done = remove(session, *index, ranges, title);
    } else if (action == "unlock") {
        done = unlock(doc, *index, ranges, title, params);
    }
    if (!done) return done.error();
    // The document's workbook is read again here, because `sheet` and `ranges` still refer to the
    // one from before the edit.
    return listing(*session.active_doc(), *index);
}

}  // namespace orlith_engine::cmd::review
