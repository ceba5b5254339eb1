#include "orlith_ui/controller/acting_on.h"

#include <algorithm>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui::controller {

std::optional<std::uint64_t> active_uid(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    return doc != nullptr ? std::optional(doc->uid) : std::nullopt;
}

std::optional<std::size_t> index_of(const SheetApp& app, std::uint64_t uid) {
    const auto& docs = app.session.docs;
    const auto found = std::ranges::find(docs, uid, &orlith_engine::DocState::uid);
    if (found == docs.end()) return std::nullopt;
    return static_cast<std::size_t>(found - docs.begin());
}

// The switch is the session's own index, not "window.activate": the user has not
// changed workbooks, so nothing that a switch ends (an entry, a text box) ends.
ActingOn::ActingOn(SheetApp& app, std::optional<std::uint64_t> uid) : app_(app) {
    if (!uid) return;
    const auto index = index_of(app, *uid);
    closed_ = !index;
    if (index && app.session.active == *index) return;
    was_ = active_uid(app);
    bound_ = uid;
    // A closed one leaves no workbook active: what still runs finds none to change.
    app.session.active = index.value_or(app.session.docs.size());
}

ActingOn::~ActingOn() {
    if (!bound_) return;
    const bool untouched = closed_ ? app_.session.active_doc() == nullptr : active_uid(app_) == bound_;
    if (!untouched || !was_) return;
    if (const auto index = index_of(app_, *was_)) app_.session.active = *index;
}

}  // namespace orlith_ui::controller
