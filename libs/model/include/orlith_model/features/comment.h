#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"

namespace orlith_model::preserved {
// The runs a note's text was read with; the package reader defines it.
struct KeptNoteRuns;
}  // namespace orlith_model::preserved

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
    // Set by the package reader for a note with formatted runs: the save writes them again
    // while the note's author and text are still those they were read with.
    std::shared_ptr<const preserved::KeptNoteRuns> kept_runs;

    bool operator==(const Comment&) const = default;
};

struct Hyperlink {
    std::string target;
    std::optional<std::string> tooltip;
    bool external = false;  // the target lies outside this workbook
    // The text a package gave the link to show, written back as read; none for links made here.
    std::optional<std::string> display;

    bool operator==(const Hyperlink&) const = default;
};

using CommentMap = std::map<orlith_core::addr::CellRef, Comment>;
using HyperlinkMap = std::map<orlith_core::addr::CellRef, Hyperlink>;

}  // namespace orlith_model::features
