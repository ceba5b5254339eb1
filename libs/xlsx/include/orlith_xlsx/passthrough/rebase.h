#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_model/sheet/workbook.h"

// Relative links to other workbooks, rewritten for a save into another folder. Only
// text is handled: nothing here looks at the disk.
namespace orlith_xlsx::passthrough {

// An absolute folder taken apart.
struct Folder {
    std::string root;
    std::vector<std::string> segments;

    // None unless the path begins with "/"; "." and ".." are applied.
    static std::optional<Folder> of(std::string_view path);

    friend bool operator==(const Folder&, const Folder&) = default;
};

// A folder or file name as one segment of a link target.
std::string encode_name(std::string_view name);

// A copy of the workbook whose relative links name, from `folder`, the files they named
// from the folder it was opened from; none when nothing changes.
std::optional<orlith_model::workbook::Workbook> rebase_links(const orlith_model::workbook::Workbook& book,
                                                             std::string_view folder);

}  // namespace orlith_xlsx::passthrough
