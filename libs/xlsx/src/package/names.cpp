/*
 * Works on part names as text, without touching an archive. normalize builds a key under which
 * spellings of the same name compare equal, resolve turns a relationship target into a full part
 * name, and split_dir cuts a name at its last slash.
 */
#include "orlith_xlsx/package/names.h"

#include <algorithm>
#include <vector>

namespace orlith_xlsx::package {
namespace {

std::string_view without_leading_slashes(std::string_view name) noexcept {
    const std::size_t start = name.find_first_not_of('/');
    return start == std::string_view::npos ? std::string_view() : name.substr(start);
}

// Calls `each` with every segment of `text` between "/" separators, empty ones included.
template <typename F>
void for_each_segment(std::string_view text, F each) {
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = text.find('/', start);
        // Text without a slash gives one segment, the text itself, so empty text gives one empty
        // segment.
        each(text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) return;
        start = slash + 1;
    }
}

}  // namespace

std::string normalize(std::string_view name) {
    std::string key(name);
    std::replace(key.begin(), key.end(), '\\', '/');
    // A name of slashes alone finds npos, which min cuts to the size, so the key is empty.
    key.erase(0, std::min(key.find_first_not_of('/'), key.size()));
    // Folds ASCII letters only, whatever the locale; the bytes of other UTF-8 characters stay as
    // they are.
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// Base "xl/worksheets" with target "../drawings/drawing1.xml" gives "xl/drawings/drawing1.xml".
// Letter case is kept.
std::string resolve(std::string_view base, std::string_view target) {
    std::string text(target.substr(0, target.find('#')));
    std::replace(text.begin(), text.end(), '\\', '/');

    // The segments are views into `base` and `text`, so `text` must not change from here on.
    std::vector<std::string_view> stack;
    // A target with a leading slash counts from the package root, so the base is left out.
    if (!text.starts_with('/')) {
        for_each_segment(base, [&](std::string_view segment) {
            if (!segment.empty()) stack.push_back(segment);
        });
    }
    for_each_segment(text, [&](std::string_view segment) {
        if (segment.empty() || segment == ".") return;
        if (segment == "..") {
            // A ".." above the root is dropped, so the result never climbs out of the package.
            if (!stack.empty()) stack.pop_back();
            return;
        }
        stack.push_back(segment);
    });

    std::string out;
    for (const std::string_view segment : stack) {
        if (!out.empty()) out += '/';
        out += segment;
    }
    return out;
}

// Both halves are views into `name` and live no longer than it does. A name without a folder gives
// an empty first half.
std::pair<std::string_view, std::string_view> split_dir(std::string_view name) {
    const std::string_view rest = without_leading_slashes(name);
    const std::size_t slash = rest.rfind('/');
    if (slash == std::string_view::npos) return {std::string_view(), rest};
    return {rest.substr(0, slash), rest.substr(slash + 1)};
}

}  // namespace orlith_xlsx::package
