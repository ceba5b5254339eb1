#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/json/record.h"

namespace orlith_model::features {

// A note, or a threaded comment with replies.
struct Comment {
    std::string author;
    std::string text;
    std::vector<std::pair<std::string, std::string>> replies;  // (author, body) in order added
    bool threaded = false;
    bool resolved = false;
    bool visible = false;  // a note shown all the time
    // ISO 8601 dates: the comment's, then one per reply; may be shorter, "" when unknown.
    std::vector<std::string> dates;

    // The in-memory form a command answers with: the document's keys, sorted.
    nlohmann::json serialize() const;

    bool operator==(const Comment&) const = default;
};

struct Hyperlink {
    std::string target;
    std::optional<std::string> tooltip;
    bool external = false;  // the target lies outside this workbook

    nlohmann::json serialize() const;

    bool operator==(const Hyperlink&) const = default;
};

using CommentMap = std::map<orlith_core::addr::CellRef, Comment>;
using HyperlinkMap = std::map<orlith_core::addr::CellRef, Hyperlink>;

}  // namespace orlith_model::features

// Document forms: object or array on read; a comment leaves out an empty date
// list. The sheet's maps go through orlith_model::cellmap (A1-text keys).
template <>
struct orlith_core::json::Codec<orlith_model::features::Comment> {
    static void write(Sink& sink, const orlith_model::features::Comment& comment);
    static void read(Source& source, orlith_model::features::Comment& comment);
};

template <>
struct orlith_core::json::Codec<orlith_model::features::Hyperlink> {
    static void write(Sink& sink, const orlith_model::features::Hyperlink& link);
    static void read(Source& source, orlith_model::features::Hyperlink& link);
};
