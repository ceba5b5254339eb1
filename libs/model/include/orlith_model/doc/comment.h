#pragma once

// The document forms of comments and hyperlinks: object or array on read; a
// comment leaves out an empty date list. The sheet's maps go through
// orlith_model::cellmap (A1-text keys).

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/json/record.h"
#include "orlith_core/result.h"
#include "orlith_model/features/comment.h"

namespace orlith_core::json {

template <>
struct Codec<orlith_model::features::Comment> {
    static void write(Sink& sink, const orlith_model::features::Comment& comment);
    static void read(Source& source, orlith_model::features::Comment& comment);
};

template <>
struct Codec<orlith_model::features::Hyperlink> {
    static void write(Sink& sink, const orlith_model::features::Hyperlink& link);
    static void read(Source& source, orlith_model::features::Hyperlink& link);
};

}  // namespace orlith_core::json

namespace orlith_model::doc {

// The in-memory form a command answers with: the document's keys, sorted.
orlith_core::Result<nlohmann::json> serialize(const features::Comment& comment);
orlith_core::Result<nlohmann::json> serialize(const features::Hyperlink& link);

}  // namespace orlith_model::doc
