#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"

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

    bool operator==(const Comment&) const = default;
};

struct Hyperlink {
    std::string target;
    std::optional<std::string> tooltip;
    bool external = false;  // the target lies outside this workbook

    bool operator==(const Hyperlink&) const = default;
};

using CommentMap = std::map<orlith_core::addr::CellRef, Comment>;
using HyperlinkMap = std::map<orlith_core::addr::CellRef, Hyperlink>;

}  // namespace orlith_model::features
