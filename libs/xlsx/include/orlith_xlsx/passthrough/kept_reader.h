#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/xml/el.h"

// Package content the model does not represent, kept byte for byte for the next save:
// chosen relationships and every part they reach.
namespace orlith_xlsx::passthrough {

using orlith_model::preserved::Preserved;
using orlith_model::preserved::PreservedRef;
using orlith_model::preserved::PreservedRel;

struct SheetScan;

// Part keys (package::normalize) already kept into one record.
using SeenSet = std::unordered_set<std::string>;

// Kept bytes, held once for every copy of the workbook.
std::shared_ptr<const std::vector<std::uint8_t>> shared_bytes(std::string_view text);

// The relationships of a part ("" for the package's own), every one as written with
// internal targets resolved; a reason text when they cannot be read.
orlith_core::Result<std::vector<PreservedRel>, std::string> raw_rels(read::Ctx& ctx, std::string_view part);

// The Type's text after its last "/", as written.
std::string_view rel_kind(const PreservedRel& rel);

// The relationship's kind (the Type after its last "/") is one of `kinds`, in any ASCII case.
bool is_kind(const PreservedRel& rel, std::span<const std::string_view> kinds);

class KeptReader {
public:
    static constexpr std::uint64_t BYTES = 268'435'456;
    static constexpr std::uint64_t PARTS = 4'096;

    static KeptReader make(read::Ctx& ctx);

    // Keeps `rels` and every part they reach into `into`; modelled kinds may be reached
    // only when `allowed` names them. On failure nothing changes but the budgets
    // charged by walks that completed, and the reason is given.
    orlith_core::Result<void, std::string> keep_through(read::Ctx& ctx, Preserved& into,
                                                        std::span<const PreservedRel> rels, SeenSet& seen,
                                                        std::span<const std::string_view> allowed);

    PreservedRef sheet(read::Ctx& ctx, std::string_view sheet_part, std::string_view sheet_name);
    // `positions` holds, for each sheet element, the index of the sheet read from it.
    PreservedRef workbook(read::Ctx& ctx, std::string_view workbook_part, const xml::El& root,
                          std::span<const std::optional<std::size_t>> positions);

    std::unordered_map<std::string, std::string> defaults;   // by lower-case extension
    std::unordered_map<std::string, std::string> overrides;  // by part key
    std::uint64_t bytes_left = BYTES;
    std::uint64_t parts_left = PARTS;
    bool enabled = true;
    bool strict = false;

private:
    std::optional<std::string> content_type(std::string_view path) const;
    // The parts reached from one internal relationship, with their byte total.
    orlith_core::Result<std::pair<std::vector<orlith_model::preserved::PreservedPart>, std::uint64_t>, std::string>
    closure(read::Ctx& ctx, const PreservedRel& start, const SeenSet& seen,
            std::span<const std::string_view> allowed);

    void keep_links(read::Ctx& ctx, const xml::El& refs, std::span<const PreservedRel> rels, Preserved& into,
                    SeenSet& seen);
    void sheet_elements(read::Ctx& ctx, std::string_view sheet_name, std::span<const PreservedRel> rels,
                        SheetScan& scan, Preserved& into, SeenSet& seen);
    orlith_core::Result<orlith_model::preserved::PreservedPart, std::string> vml(
        read::Ctx& ctx, std::span<const PreservedRel> rels, const std::optional<std::string>& legacy_drawing,
        Preserved& into, SeenSet& seen);
};

}  // namespace orlith_xlsx::passthrough
