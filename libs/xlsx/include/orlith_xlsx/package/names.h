#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace orlith_xlsx::package {

// The lookup key of a part name: backslashes become "/", leading "/" go, and ASCII
// letters fold to lower case (no other letters), so any spelling reaches one part.
std::string normalize(std::string_view name);

// The part name a relationship target points at from a folder: the fragment dropped,
// "." and ".." applied without ever climbing above the package root, and no leading or
// trailing "/". A target beginning with "/" starts from the root.
std::string resolve(std::string_view base, std::string_view target);

// (folder, file name) of a part name without its leading "/", split at the last "/";
// a name without "/" has an empty folder. Both views point into `name`.
std::pair<std::string_view, std::string_view> split_dir(std::string_view name);

}  // namespace orlith_xlsx::package
