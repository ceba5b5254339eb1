#include "orlith_xlsx/drawing/read.h"

#include <cstddef>
#include <string>
#include <vector>

#include "anchor_read.h"
#include "chart_part.h"
#include "orlith_xlsx/chart/read.h"
#include "orlith_xlsx/chartex/read.h"
#include "orlith_xlsx/drawing/dml_color.h"
#include "orlith_xlsx/drawing/media_type.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/xml/parse.h"
#include "shape_read.h"

namespace orlith_xlsx::drawing {
namespace {

using orlith_core::Result;
using orlith_model::features::Anchor;
using orlith_model::features::Image;
using orlith_model::features::ObjectKind;
using orlith_model::features::SharedBytes;
using orlith_model::sheet::Sheet;

constexpr std::uint64_t MAX_PICTURE = 536'870'912;

struct Drawing {
    read::Ctx& ctx;
    std::vector<package::Rel> rels;
    Sheet& sheet;

    const package::Rel* rel(std::string_view id) const noexcept {
        for (const package::Rel& r : rels) {
            if (r.id == id) return &r;
        }
        return nullptr;
    }
};

void warn_of_dropped_color_mods(Drawing& drawing, const xml::El& object) {
    if (!drops_color_mods(object)) return;
    drawing.ctx.report.warn("a colour with more than " + std::to_string(MAX_COLOR_MODS) + " modifiers kept its first " +
                            std::to_string(MAX_COLOR_MODS));
}

// The anchor's objects with alternate content resolved: a Choice holding a graphic
// frame (an extended chart) is taken, else the Fallback.
std::vector<const xml::El*> objects_of(const xml::El& anchor) {
    std::vector<const xml::El*> objects;
    for (const xml::El& child : anchor.children) {
        if (child.name != "AlternateContent") {
            objects.push_back(&child);
            continue;
        }
        const xml::El* choice = child.child("Choice");
        const xml::El* taken = choice != nullptr && choice->child("graphicFrame") != nullptr ? choice : child.child("Fallback");
        if (taken == nullptr) continue;
        for (const xml::El& inner : taken->children) objects.push_back(&inner);
    }
    return objects;
}

// The link of a picture's properties, kept for the save; a link to nothing is dropped with a warning.
std::shared_ptr<const orlith_model::preserved::KeptLink> picture_link(Drawing& drawing, const xml::El& props) {
    const xml::El* click = props.child("hlinkClick");
    if (click == nullptr) return nullptr;
    const package::Rel* rel = drawing.rel(click->attr("id").value_or(""));
    if (rel == nullptr || rel->kind != "hyperlink") {
        drawing.ctx.report.warn("a picture's link was dropped: it refers to no hyperlink");
        return nullptr;
    }
    auto link = std::make_shared<orlith_model::preserved::KeptLink>();
    link->external = rel->external;
    link->target = rel->target;
    for (const xml::Attr& attr : click->attrs) {
        if (attr.name != "id") link->attrs.emplace_back(attr.name, attr.value);
    }
    if (!click->children.empty()) drawing.ctx.report.warn("a picture's link was kept without its sound and extensions");
    return link;
}

// Only a size limit ends the read; a damaged entry loses just this picture.
Result<void, IoError> read_picture(Drawing& drawing, const xml::El& pic, const Anchor& anchor) {
    const xml::El* blip = pic.path({"blipFill", "blip"});
    const auto embed = blip == nullptr ? std::nullopt : blip->attr("embed");
    if (!embed) return {};
    const package::Rel* rel = drawing.rel(*embed);
    if (rel == nullptr || rel->external) {
        drawing.ctx.report.warn("a linked (not embedded) picture was skipped");
        return {};
    }
    auto bytes = drawing.ctx.pkg.read_bytes(rel->target, MAX_PICTURE);
    if (!bytes) {
        if (bytes.error().kind == IoError::Kind::TooLarge) return bytes.error();
        drawing.ctx.report.warn("skipped " + rel->target + ": " + bytes.error().display());
        return {};
    }
    if (!*bytes) {
        drawing.ctx.report.warn("missing picture " + rel->target);
        return {};
    }
    Image image;
    image.anchor = anchor;
    if (const xml::El* props = pic.path({"nvPicPr", "cNvPr"})) {
        image.alt = std::string(props->attr("descr").value_or(""));
        image.kept_link = picture_link(drawing, *props);
    }
    image.id = drawing.ctx.take_id();
    image.data = SharedBytes(std::move(**bytes));
    image.mime = std::string(mime_of_part(rel->target));
    drawing.sheet.stacking.push_back({ObjectKind::Image, image.id});
    drawing.sheet.images.push_back(std::move(image));
    return {};
}

Result<void, IoError> read_chart_frame(Drawing& drawing, const xml::El& frame, const Anchor& anchor) {
    const xml::El* data = frame.path({"graphic", "graphicData"});
    if (data == nullptr) return {};
    const std::string_view uri = data->attr("uri").value_or("");
    const xml::El* chart = data->child("chart");
    const auto id = chart == nullptr ? std::nullopt : chart->attr("id");
    if (!id) {
        const bool extended = uri.find("chartex") != std::string_view::npos || uri.find("chartEx") != std::string_view::npos;
        drawing.ctx.report.warn(extended ? "a histogram, waterfall, treemap… chart without its chart part was skipped"
                                         : "an embedded object (SmartArt, OLE…) was skipped");
        return {};
    }
    const package::Rel* rel = drawing.rel(*id);
    if (rel == nullptr) return {};
    auto text = chart_part_text(drawing.ctx, rel->target);
    if (!text) return text.error();
    if (!*text) return {};
    auto root = xml::parse(**text, {.part_name = rel->target});
    if (!root) {
        if (root.error().kind == IoError::Kind::TooLarge) return root.error();
        drawing.ctx.report.warn("skipped " + rel->target + ": " + root.error().display());
        return {};
    }
    const bool extended = uri.find("chartex") != std::string_view::npos;
    auto read = extended ? chartex::read_chartex(*root, drawing.ctx.theme) : chart::read_chart(*root, drawing.ctx.theme);
    if (!read) {
        drawing.ctx.report.warn("chart " + rel->target + " has no supported plot and was skipped");
        return {};
    }
    warn_of_dropped_color_mods(drawing, *root);
    if (!extended) {
        read->kept = std::make_shared<const orlith_model::preserved::KeptChart>(
            orlith_model::preserved::KeptChart{std::move(**text), *read});
    }
    read->anchor = anchor;
    read->id = drawing.ctx.take_id();
    drawing.sheet.stacking.push_back({ObjectKind::Chart, read->id});
    drawing.sheet.charts.push_back(std::move(*read));
    return {};
}

Result<void, IoError> read_object(Drawing& drawing, const xml::El& object, const Anchor& anchor) {
    if (object.name == "sp" || object.name == "cxnSp") {
        if (object.child("spPr") == nullptr) return {};
        auto shape = read_shape(object, anchor, drawing.ctx.theme);
        warn_of_dropped_color_mods(drawing, object);
        shape.id = drawing.ctx.take_id();
        drawing.sheet.stacking.push_back({ObjectKind::Shape, shape.id});
        drawing.sheet.shapes.push_back(std::move(shape));
        return {};
    }
    if (object.name == "pic") return read_picture(drawing, object, anchor);
    if (object.name == "grpSp") {
        drawing.ctx.report.warn("grouped shapes are not supported and were skipped");
        return {};
    }
    if (object.name == "graphicFrame") return read_chart_frame(drawing, object, anchor);
    return {};
}

bool is_anchor(std::string_view name) noexcept {
    return name == "twoCellAnchor" || name == "oneCellAnchor" || name == "absoluteAnchor";
}

Result<void, IoError> read_drawing_objects(read::Ctx& ctx, std::string_view path, Sheet& sheet) {
    auto root = ctx.pkg.read_xml(path);
    if (!root) return root.error();
    if (!*root) return IoError{IoError::Kind::Invalid, "missing part " + std::string(path), true};
    auto rels = ctx.pkg.checked_rels(path);
    if (!rels) return rels.error();
    Drawing drawing{ctx, std::move(*rels), sheet};
    // Each object read joins the sheet's stacking order on top: a later anchor lies above.
    for (const xml::El& child : (*root)->children) {
        if (!is_anchor(child.name)) continue;
        const auto anchor = read_anchor(child, sheet);
        if (!anchor) continue;
        for (const xml::El* object : objects_of(child)) {
            if (auto read = read_object(drawing, *object, *anchor); !read) return read.error();
        }
    }
    return {};
}

}  // namespace

Result<void, IoError> read_drawing(read::Ctx& ctx, std::string_view path, Sheet& sheet) {
    const std::size_t images = sheet.images.size();
    const std::size_t charts = sheet.charts.size();
    const std::size_t shapes = sheet.shapes.size();
    const std::size_t stacked = sheet.stacking.size();
    auto read = read_drawing_objects(ctx, path, sheet);
    if (read || read.error().kind == IoError::Kind::TooLarge) return read;
    // What the drawing added before it failed goes with it.
    sheet.images.erase(sheet.images.begin() + std::ptrdiff_t(images), sheet.images.end());
    sheet.charts.erase(sheet.charts.begin() + std::ptrdiff_t(charts), sheet.charts.end());
    sheet.shapes.erase(sheet.shapes.begin() + std::ptrdiff_t(shapes), sheet.shapes.end());
    sheet.stacking.erase(sheet.stacking.begin() + std::ptrdiff_t(stacked), sheet.stacking.end());
    ctx.report.warn("skipped the drawing of sheet " + sheet.name + ": " + read.error().display());
    return {};
}

}  // namespace orlith_xlsx::drawing
