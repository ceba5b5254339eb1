#include "orlith_xlsx/passthrough/kept_reader.h"

#include <algorithm>
#include <array>
#include <deque>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/package/names.h"
#include "orlith_xlsx/xml/parse.h"

namespace orlith_xlsx::passthrough {

namespace {

using orlith_core::utf8::ascii_lowercase;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::preserved::PreservedPart;

constexpr std::uint64_t RELS_LIMIT = 16'777'216;
constexpr std::uint64_t PART_LIMIT = 67'108'864;
constexpr std::size_t MAX_RELS = 10'000;
constexpr std::size_t MAX_DEPTH = 16;
constexpr std::string_view STRICT_PREFIX = "http://purl.oclc.org/";

// Relationship kinds the model writes itself: a kept part that links to one would
// break when the save renames or rewrites it.
constexpr std::array<std::string_view, 40> MODELLED = {
    "officedocument", "core-properties", "extended-properties", "worksheet", "chartsheet", "dialogsheet",
    "xlmacrosheet", "drawing", "chart", "chartex", "chartstyle", "chartcolorstyle", "chartusershapes", "table",
    "pivottable", "pivotcachedefinition", "pivotcacherecords", "comments", "vmldrawing", "threadedcomment",
    "person", "sharedstrings", "styles", "theme", "sheetmetadata", "calcchain", "vbaproject", "rdrichvalue",
    "rdrichvaluestructure", "rdrichvaluetypes", "rdrichvaluewebimage", "rdarray", "rdsupportingpropertybag",
    "rdsupportingpropertybagstructure", "richvaluerel", "slicer", "slicercache", "timeline", "timelinecache",
    "powerpivotdata"};

// The reason a relationship may not be followed, if any.
std::optional<std::string> forbidden(const PreservedRel& rel, std::span<const std::string_view> allowed) {
    const std::string lower = ascii_lowercase(rel_kind(rel));
    if (std::find(MODELLED.begin(), MODELLED.end(), lower) == MODELLED.end() || is_kind(rel, allowed)) {
        return std::nullopt;
    }
    return "it refers to " + std::string(rel_kind(rel));
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }
std::uint64_t saturating_sub(std::uint64_t a, std::uint64_t b) { return b > a ? 0 : a - b; }


}  // namespace

std::shared_ptr<const std::vector<std::uint8_t>> shared_bytes(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return std::make_shared<const std::vector<std::uint8_t>>(bytes, bytes + text.size());
}

orlith_core::Result<std::vector<PreservedRel>, std::string> raw_rels(read::Ctx& ctx, std::string_view part) {
    const auto [folder, file] = package::split_dir(part);
    const std::string path = folder.empty() ? "_rels/" + std::string(file) + ".rels"
                                            : std::string(folder) + "/_rels/" + std::string(file) + ".rels";
    auto bytes = ctx.pkg.read_limited(path, RELS_LIMIT);
    if (!bytes) return bytes.error().display();
    if (!*bytes) return std::vector<PreservedRel>{};
    auto root = xml::parse(**bytes);
    if (!root) return path + ": " + root.error().display();
    std::vector<PreservedRel> out;
    for (const xml::El& el : root->kids("Relationship")) {
        if (out.size() == MAX_RELS) return path + ": too many relationships";
        const auto id = el.attr("Id");
        const auto target = el.attr("Target");
        if (!id || !target) continue;
        PreservedRel rel;
        rel.id = std::string(*id);
        rel.rel_type = std::string(el.attr("Type").value_or(""));
        rel.external = eq_ignore_ascii_case(el.attr("TargetMode").value_or(""), "External");
        rel.target = rel.external ? std::string(*target) : package::resolve(folder, *target);
        out.push_back(std::move(rel));
    }
    return out;
}

std::string_view rel_kind(const PreservedRel& rel) {
    const std::size_t slash = rel.rel_type.rfind('/');
    return slash == std::string::npos ? std::string_view(rel.rel_type) : std::string_view(rel.rel_type).substr(slash + 1);
}

bool is_kind(const PreservedRel& rel, std::span<const std::string_view> kinds) {
    const std::string_view kind = rel_kind(rel);
    return std::any_of(kinds.begin(), kinds.end(), [&](std::string_view k) { return eq_ignore_ascii_case(kind, k); });
}

KeptReader KeptReader::make(read::Ctx& ctx) {
    KeptReader kept;
    if (auto rels = raw_rels(ctx, "")) {
        kept.strict = std::any_of(rels->begin(), rels->end(),
                                  [](const PreservedRel& r) { return r.rel_type.starts_with(STRICT_PREFIX); });
        if (kept.strict) kept.enabled = false;
    }
    auto bytes = ctx.pkg.read_limited("[Content_Types].xml", RELS_LIMIT);
    if (!bytes || !*bytes) {
        kept.enabled = false;
        return kept;
    }
    auto root = xml::parse(**bytes);
    if (!root) {
        kept.enabled = false;
        return kept;
    }
    for (const xml::El& el : root->children) {
        if (el.name == "Default") {
            const auto ext = el.attr("Extension");
            const auto type = el.attr("ContentType");
            if (ext && type) kept.defaults[ascii_lowercase(*ext)] = std::string(*type);
        } else if (el.name == "Override") {
            const auto name = el.attr("PartName");
            const auto type = el.attr("ContentType");
            if (name && type) kept.overrides[package::normalize(*name)] = std::string(*type);
        }
    }
    return kept;
}

std::optional<std::string> KeptReader::content_type(std::string_view path) const {
    const std::string key = package::normalize(path);
    if (auto it = overrides.find(key); it != overrides.end()) return it->second;
    const std::string_view file = package::split_dir(key).second;
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    if (auto it = defaults.find(std::string(file.substr(dot + 1))); it != defaults.end()) return it->second;
    return std::nullopt;
}

orlith_core::Result<std::pair<std::vector<PreservedPart>, std::uint64_t>, std::string> KeptReader::closure(
    read::Ctx& ctx, const PreservedRel& start, const SeenSet& seen, std::span<const std::string_view> allowed) {
    std::deque<std::pair<std::string, std::size_t>> queue = {{start.target, 0}};
    SeenSet visited;
    std::vector<PreservedPart> parts;
    std::uint64_t total = 0;
    while (!queue.empty()) {
        auto [path, depth] = std::move(queue.front());
        queue.pop_front();
        std::string key = package::normalize(path);
        if (seen.contains(key) || !visited.insert(std::move(key)).second) continue;
        if (depth > MAX_DEPTH) return std::string("its relationships are nested too deeply");
        if (parts.size() >= parts_left) return std::string("it has too many parts");
        auto type = content_type(path);
        if (!type) return path + " has no content type";
        auto bytes = ctx.pkg.read_bytes(path, PART_LIMIT);
        if (!bytes) return bytes.error().display();
        if (!*bytes) return path + " is missing";
        total = saturating_add(total, (*bytes)->size());
        if (total > bytes_left) return std::string("it is too large");
        auto rels = raw_rels(ctx, path);
        if (!rels) return rels.error();
        for (const PreservedRel& rel : *rels) {
            if (rel.external) continue;
            if (auto reason = forbidden(rel, allowed)) return *reason;
            queue.emplace_back(rel.target, depth + 1);
        }
        parts.push_back(PreservedPart{std::move(path), std::move(*type), std::move(*rels),
                                      std::make_shared<const std::vector<std::uint8_t>>(std::move(**bytes))});
    }
    return std::pair{std::move(parts), total};
}

orlith_core::Result<void, std::string> KeptReader::keep_through(read::Ctx& ctx, Preserved& into,
                                                                std::span<const PreservedRel> rels, SeenSet& seen,
                                                                std::span<const std::string_view> allowed) {
    SeenSet working = seen;
    std::vector<PreservedPart> collected;
    for (const PreservedRel& rel : rels) {
        if (rel.external) continue;
        if (auto reason = forbidden(rel, allowed)) return *reason;
        auto walked = closure(ctx, rel, working, allowed);
        if (!walked) return walked.error();
        auto& [parts, total] = *walked;
        bytes_left = saturating_sub(bytes_left, total);
        parts_left = saturating_sub(parts_left, parts.size());
        for (PreservedPart& part : parts) {
            working.insert(package::normalize(part.path));
            collected.push_back(std::move(part));
        }
    }
    seen = std::move(working);
    for (PreservedPart& part : collected) into.parts.push_back(std::move(part));
    for (const PreservedRel& rel : rels) {
        const bool held = std::any_of(into.rels.begin(), into.rels.end(),
                                      [&](const PreservedRel& r) { return r.id == rel.id; });
        if (!held) into.rels.push_back(rel);
    }
    return {};
}

}  // namespace orlith_xlsx::passthrough
