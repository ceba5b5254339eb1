#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orlith_xlsx::sheet_write {

// The ids of one thread, the comment's first and then one per reply, computed from
// the sheet's index and the sheet's running number, which advances past them.
std::vector<std::string> thread_ids(std::size_t replies, std::size_t sheet, std::uint64_t& running);

}  // namespace orlith_xlsx::sheet_write
