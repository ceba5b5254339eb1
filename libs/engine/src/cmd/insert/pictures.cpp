/*
 * Inserts a picture, given as base64 text or as a file path, either into one cell or floating over
 * the cells. insert_picture settles the placement, gets the bytes and hands them to into_cell or
 * over_cells. Both do their checks and work out the target on the active sheet before they open
 * the edit transaction, so a refused picture never starts an edit. When no picture is given, a
 * dialog request is queued on the session instead.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/num.h"
#include "orlith_core/shared.h"
#include "orlith_engine/cmd/checks.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/io/base64.h"
#include "orlith_model/sheet/stacking.h"
#include "orlith_pages/image/image_size.h"
#include "orlith_engine/io/read_file.h"
#include "orlith_engine/session.h"
#include "cmd/user_message.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::num::saturating_float;
using orlith_model::cell::CellPicture;
using orlith_model::features::AnchorMode;
using orlith_model::features::Image;
using orlith_model::features::SharedBytes;
using orlith_model::sheet::Sheet;
using PictureData = std::vector<std::uint8_t>;

constexpr std::string_view ID = "insert.picture";
constexpr std::string_view CELL_TOO_LARGE = "cell pictures must be at most 16 MiB";
constexpr std::string_view FLOATING_TOO_LARGE = "image larger than 64 MB";
constexpr std::string_view LOCKED_CELL = "The cell you're trying to change is on a protected sheet.";

// A floating picture wider than this shrinks to it, its proportions kept.
constexpr double MAX_DEFAULT_WIDTH = 640.0;
// The size of a floating picture whose header says none.
constexpr double FALLBACK_WIDTH = 320.0;
constexpr double FALLBACK_HEIGHT = 240.0;

enum class Placement { Cell, OverCells };

// Succeeds with a null result, and the queued request is the whole effect. The placement goes out
// in the same spelling that insert_picture reads back from `placement`.
CommandResult open_dialog(Session& session, Placement placement) {
    const std::string_view name = placement == Placement::Cell ? "cell" : "overCells";
    session.requests.emplace_back(UiRequest::OpenDialog{"insertPicture", json{{"placement", std::string(name)}}});
    return json();
}

// The size test comes before the read, so an oversized file costs nothing.
orlith_core::Result<PictureData, EngineError> read_picture_file(std::string_view path, Placement placement) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(path), error);
    // A failed size query is not reported here; the read that follows meets the same path and
    // gives its own error.
    if (!error) {
        if (placement == Placement::Cell && size > MAX_CELL_PICTURE_BYTES) return bad(ID, std::string(CELL_TOO_LARGE));
        if (placement == Placement::OverCells && size > MAX_FLOATING_PICTURE_BYTES)
            return bad(ID, std::string(FLOATING_TOO_LARGE));
    }
    auto bytes = io::read_file(path);
    if (!bytes) return user_message(bytes.error());
    return std::move(bytes).value();
}

CommandResult into_cell(Session& session, const json& params, PictureData bytes) {
    // A passing check yields the media type that is stored with the picture; a failing one yields
    // the text of the error.
    const auto checked = check_cell_picture(bytes);
    if (!checked) return bad(ID, checked.error());
    const std::string mime(*checked);

    const auto doc = session.doc();
    if (!doc) return doc.error();
    const std::size_t sheet_index = static_cast<std::size_t>((*doc)->wb->active_sheet);
    // The active cell is the target unless `at` names another. The address is parsed without a
    // sheet, so it is looked up on the active one.
    CellRef at = (*doc)->sel.active;
    if (const auto text = str_param(params, "at")) {
        const auto parsed = CellRef::parse(*text);
        if (!parsed) return bad(ID, "invalid cell address");
        at = *parsed;
    }
    if (const Sheet* sheet = (*doc)->wb->sheet(sheet_index)) {
        // A cell inside a merged area stands for the area's first cell: with B2:C3 merged, `at` C3
        // becomes B2. This comes before the lock test so that the cell tested is the cell that
        // gets the picture.
        if (const auto merged = sheet->merge_at(at.row, at.col)) at = merged->start;
        const bool locked = (*doc)->wb->styles.get(sheet->style_id(at.row, at.col)).protection.locked;
        // The picture is refused only when the sheet is protected, the cell's style is locked and
        // the document's unlocked ranges do not lift the lock.
        if (sheet->protection && locked && locked_cell_error(*sheet, at, (*doc)->unlocked_ranges))
            return user_message(LOCKED_CELL);
    }

    CellPicture picture{std::move(bytes), mime, std::string(str_param(params, "alt").value_or(""))};
    // The body moves the picture out of the enclosing function, so it must not be run a second
    // time.
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(sheet_index);
        if (!sheet) return sheet.error();
        (*sheet)->set_picture(at.row, at.col, orlith_core::Shared<CellPicture>(std::move(picture)));
        // The picture is cell content, so its cell is listed among the changed ones; over_cells
        // adds an object to the sheet and lists none.
        ctx.changed.emplace_back(sheet_index, at);
        return json{{"cell", at.a1()}, {"placement", "cell"}};
    });
}

CommandResult over_cells(Session& session, const json& params, PictureData bytes) {
    // Bytes decoded from base64 have had no size test yet; those from a file were already measured
    // in read_picture_file.
    if (bytes.size() > MAX_FLOATING_PICTURE_BYTES) return bad(ID, std::string(FLOATING_TOO_LARGE));
    Image image;
    const auto given_mime = str_param(params, "mime");
    // A given `mime` is stored as it stands, and the bytes are consulted only when it is missing.
    image.mime = std::string(given_mime ? *given_mime : floating_media_type(bytes));
    const auto header = orlith_pages::image::image_size(bytes);
    const double w = header ? header->width : FALLBACK_WIDTH;
    const double h = header ? header->height : FALLBACK_HEIGHT;

    const auto doc = session.doc();
    if (!doc) return doc.error();
    image.id = (*doc)->wb->next_object_id();
    const std::size_t sheet_index = static_cast<std::size_t>((*doc)->wb->active_sheet);
    // There are two levels to the result: an error for an address that can't be used, and an empty
    // value when `at` is missing, which later falls back to the active cell.
    const auto at = cell_param_on(session, params, "at", sheet_index);
    if (!at) return at.error();

    // A picture of 1280 by 960 gets the scale 0.5 and becomes 640 by 480. One 200 wide would give
    // 3.2, which the cap of 1 turns into no change, so small pictures are not enlarged. The floor
    // of 1 under the width avoids a division by zero.
    const double scale = std::min(MAX_DEFAULT_WIDTH / std::max(w, 1.0), 1.0);
    image.anchor.cell = at->value_or((*doc)->sel.active);
    // `width` and `height` each replace only their own side. With `width` 100 alone, a 1280 by 960
    // picture becomes 100 by 480.
    image.anchor.set_width(saturating_float(f64_param(params, "width").value_or(w * scale)));
    image.anchor.set_height(saturating_float(f64_param(params, "height").value_or(h * scale)));
    image.anchor.mode = anchor_mode_param(params).value_or(AnchorMode::MoveOnly);
    image.alt = std::string(str_param(params, "alt").value_or(""));
    image.data = SharedBytes(std::move(bytes));

    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(sheet_index);
        if (!sheet) return sheet.error();
        // Taken before the image is moved into the list, as the stacking entry and the result both
        // need it afterwards.
        const std::uint32_t id = image.id;
        (*sheet)->images.push_back(std::move(image));
        orlith_model::sheet::put_on_top(**sheet, {orlith_model::features::ObjectKind::Image, id});
        return json{{"image", id}};
    });
}

}  // namespace

CommandResult insert_picture(Session& session, const json& params) {
    // With no parameters at all there is nothing to read a placement from, so the dialog opens for
    // a floating picture.
    if (!params.is_object() || params.empty()) return open_dialog(session, Placement::OverCells);
    Placement placement = Placement::OverCells;
    // An unknown placement is refused before any bytes are decoded or read, since the size limit
    // for a file depends on it.
    if (const auto text = str_param(params, "placement")) {
        if (*text == "cell")
            placement = Placement::Cell;
        else if (*text != "overCells")
            return bad(ID, "placement must be cell or overCells");
    }

    PictureData bytes;
    // When both sources are given, `base64` wins and `path` is not looked at.
    if (const auto base64 = str_param(params, "base64")) {
        auto decoded = io::base64_decode(*base64);
        if (!decoded) return bad(ID, "invalid base64");
        bytes = std::move(*decoded);
    } else if (const auto path = str_param(params, "path")) {
        auto read = read_picture_file(*path, placement);
        if (!read) return read.error();
        bytes = std::move(read).value();
    } else {
        // A placement without a source still counts: the dialog opens with the one that was asked
        // for.
        return open_dialog(session, placement);
    }
    return placement == Placement::Cell ? into_cell(session, params, std::move(bytes))
                                        : over_cells(session, params, std::move(bytes));
}

}  // namespace orlith_engine::cmd::insert
