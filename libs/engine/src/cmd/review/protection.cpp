/*
 * Turns sheet and workbook structure protection on and off, and sets two display switches of the
 * session. Protection is part of the workbook and changes inside edit_txn, after any password has
 * been hashed or checked; a refused password therefore leaves everything as it was. The switches
 * for comments and notes are plain session flags and are written directly, with no transaction.
 */
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/review.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::review {

namespace {

using nlohmann::json;
using orlith_model::features::SheetProtection;
using orlith_model::password::PasswordHash;

constexpr std::string_view PROTECTED_WITH_PASSWORD =
    "The sheet is protected with a password. Unprotect it first (Review \u203a Unprotect Sheet).";

// A non-empty "password" text, hashed; none without one.
orlith_core::Result<std::optional<PasswordHash>, EngineError> new_hash_param(const json& params) {
    // Missing and empty both mean protection without a password, which is not an error. Only a
    // failure to make the hash is.
    const auto password = str_param(params, "password");
    if (!password || password->empty()) return std::optional<PasswordHash>();
    auto hash = new_password_hash(*password);
    if (!hash) return hash.error();
    return std::optional<PasswordHash>(std::move(*hash));
}

std::string_view password_param(const json& params) { return str_param(params, "password").value_or(""); }

// Replaces the sheet's protection as a whole; std::nullopt removes it. Nothing from an earlier
// protection is merged in, so callers pass a complete value.
CommandResult set_protection(Session& session, std::size_t index, std::optional<SheetProtection> protection) {
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(index);
        if (!sheet) return sheet.error();
        (*sheet)->protection = std::move(protection);
        return json();
    });
}

CommandResult set_switch(bool& flag, const json& params) {
    // Without "on" the flag flips: a false flag becomes true, and the answer is {"on": true}.
    flag = bool_param(params, "on").value_or(!flag);
    return json{{"on", flag}};
}

}  // namespace

CommandResult protect_sheet(Session& session, const json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    const auto& old = session.active_doc()->wb->sheet(*index)->protection;
    // Either form of stored password blocks protecting again, or the old password could be
    // replaced without being known. A protection with no password is simply replaced, options
    // included.
    if (old && (old->password || old->password_hash))
        return EngineError(EngineError::Message{std::string(PROTECTED_WITH_PASSWORD)});

    auto hash = new_hash_param(params);
    if (!hash) return hash.error();
    // An option that is not sent is false, so sending only "sort" leaves the other actions
    // unallowed. Selecting cells is set to true below and cannot be changed by a parameter.
    const auto option = [&](std::string_view key) { return bool_param(params, key).value_or(false); };
    SheetProtection protection{
        .password = std::move(*hash),
        .password_hash = std::nullopt,
        .select_locked = true,
        .select_unlocked = true,
        .format_cells = option("formatCells"),
        .format_columns = option("formatColumns"),
        .format_rows = option("formatRows"),
        .insert_columns = option("insertColumns"),
        .insert_rows = option("insertRows"),
        .delete_columns = option("deleteColumns"),
        .delete_rows = option("deleteRows"),
        .sort = option("sort"),
        .autofilter = option("autofilter"),
    };
    return set_protection(session, *index, std::move(protection));
}

CommandResult unprotect_sheet(Session& session, const json& params) {
    const auto index = target_sheet(session, params);
    if (!index) return index.error();
    // A sheet without protection skips the check and still goes through set_protection.
    if (const auto& old = session.active_doc()->wb->sheet(*index)->protection) {
        // Both stored forms are passed on. check_password looks at the 64-bit one only when there
        // is no salted hash, and accepts any text when there is neither.
        auto opened = check_password(old->password, old->password_hash, password_param(params));
        if (!opened) return opened.error();
    }
    return set_protection(session, *index, std::nullopt);
}

CommandResult protect_workbook(Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    const bool target = bool_param(params, "on").value_or(!wb.protected_structure);
    // Already in the wanted state: answers without a transaction, so a password sent along is
    // neither checked nor stored.
    if (target == wb.protected_structure) return json{{"on", target}};

    // Stays empty when protection is turned off, so the transaction below clears the old hash
    // together with the flag.
    std::optional<PasswordHash> password;
    if (target) {
        auto hash = new_hash_param(params);
        if (!hash) return hash.error();
        password = std::move(*hash);
    } else {
        auto opened = check_password(wb.structure_password, std::nullopt, password_param(params));
        if (!opened) return opened.error();
    }
    // Flag and password change in one transaction, so neither is ever set without the other. `wb`
    // must not be read after this, since a transaction replaces the document's workbook.
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        ctx.wb.protected_structure = target;
        ctx.wb.structure_password = std::move(password);
        return {};
    });
    if (!done) return done.error();
    return json{{"on", target}};
}

CommandResult show_comments(Session& session, const json& params) { return set_switch(session.show_comments, params); }

CommandResult show_all_notes(Session& session, const json& params) {
    return set_switch(session.show_all_notes, params);
}

}  // namespace orlith_engine::cmd::review
