#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::data {

// A run of data rows with one key text (zero-based rows, inclusive).
struct SubtotalGroup {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::string label;
};

// What "data.subtotal" does to the active sheet, read before anything changes.
struct SubtotalPlan {
    std::size_t sheet = 0;
    std::uint32_t header = 0;
    std::uint32_t last = 0;  // the last data row
    std::uint32_t c1 = 0;
    std::uint32_t c2 = 0;
    std::uint32_t by = 0;
    int number = 9;
    std::string_view word;
    std::vector<std::uint32_t> cols;
    std::vector<SubtotalGroup> groups;
};

// The whole subtotal in one edit transaction, with the result the nested
// commands would leave. False, with the document untouched, for a sheet the
// pass does not cover (protected, merged cells, tables, spills, rows near the
// sheet's end) or for any failure: then the nested commands run instead.
bool subtotal_in_one_pass(Session& session, const SubtotalPlan& plan);

// "=SUBTOTAL(n,C2:C5)" for column `col`, rows `from` to `to`.
std::string subtotal_input(int number, std::uint32_t col, std::uint32_t from, std::uint32_t to);

}  // namespace orlith_engine::cmd::data
