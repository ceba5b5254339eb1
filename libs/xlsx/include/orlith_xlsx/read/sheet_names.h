#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orlith_xlsx::read {

// The sheet names an import has handed out, keyed by their ASCII lower-case form, with
// the next number to try for each clashing 25-character base. Names are only ever added,
// so a number that was taken once stays taken and each base's search resumes where it
// ended.
class SheetNames {
public:
    // The name as it was handed out, for any spelling of it; none when it is free.
    const std::string* find(std::string_view name) const;
    void add(std::string_view name);

private:
    friend std::string unique_name(SheetNames& names, std::string_view name, std::size_t position);

    std::unordered_map<std::string, std::string> given_;     // folded → as handed out
    std::unordered_map<std::string, std::uint64_t> next_n_;  // folded base → next n
};

// The name a sheet from the file gets: forbidden characters dropped, at most 31
// characters, "Sheet{position + 1}" when nothing but white space is left, " (n)" after
// the first 25 characters of the clashing sheet's name on a clash. Records the result as taken.
std::string unique_name(SheetNames& names, std::string_view name, std::size_t position);

}  // namespace orlith_xlsx::read
