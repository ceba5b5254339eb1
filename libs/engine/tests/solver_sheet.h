#pragma once

// A session of one workbook whose sheets hold a solver model as cells:
// constants entered as typed, linear forms as SUMPRODUCT formulas, and the
// commands run with JSON parameters and their answers read back as text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"
#include "solver_fixture.h"

namespace solver_sheet {

using nlohmann::json;
using orlith_engine::Session;
using solver_fixture::Cells;

struct ModelSheet {
    Session session;
    std::string first;  // cells without a sheet name lie here

    // The sheets named as given (the first active), with the cells entered as typed.
    explicit ModelSheet(Cells cells = {}, std::initializer_list<std::string_view> sheets = {"Plan"})
        : session(solver_fixture::book(sheets, cells)), first(*sheets.begin()) {}

    // The sheet and cell parts of "Other!B2"; "B2" is on the first sheet.
    json place(std::string_view at) const {
        const std::size_t bang = at.rfind('!');
        if (bang == std::string_view::npos) return {{"sheet", first}, {"cell", at}};
        return {{"sheet", at.substr(0, bang)}, {"cell", at.substr(bang + 1)}};
    }

    void put(std::string_view at, std::string_view input) {
        json params = place(at);
        params["input"] = input;
        EXPECT_TRUE(session.execute("cell.set", params)) << at;
    }

    // The cell's formula ("=A1+B1") or its value as JSON text.
    std::string shown(std::string_view at) {
        const auto got = session.execute("cell.get", place(at));
        if (!got) return "error: " + got.error().message();
        const json& formula = (*got)["formula"];
        return formula.is_string() ? formula.get<std::string>() : orlith_engine::json_text((*got)["value"]);
    }

    // The command's result as JSON text, or "error: " and its message.
    std::string run(std::string_view id, const json& params) {
        const auto result = session.execute(id, params);
        return result ? orlith_engine::json_text(*result) : "error: " + result.error().message();
    }

    // The command's result; a failure fails the test and gives null.
    json result(std::string_view id, const json& params) {
        const auto got = session.execute(id, params);
        EXPECT_TRUE(got) << id << " " << params.dump() << ": " << (got ? "" : got.error().message());
        return got ? *got : json();
    }

    // Linear forms of the variables in row 1 (from column A, as many as the
    // longest form): form i's coefficients go in row i + 2 under the variables,
    // and its =SUMPRODUCT in the column after them. Gives those formula cells.
    std::vector<std::string> put_linear(const std::vector<std::vector<double>>& forms) {
        std::size_t n = 0;
        for (const auto& form : forms) n = std::max(n, form.size());
        const std::string last = orlith_core::addr::col_to_letters(static_cast<std::uint32_t>(n - 1));
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < forms.size(); ++i) {
            const std::string row = std::to_string(i + 2);
            for (std::size_t j = 0; j < forms[i].size(); ++j)
                put(orlith_core::addr::col_to_letters(static_cast<std::uint32_t>(j)) + row, json(forms[i][j]).dump());
            cells.push_back(orlith_core::addr::col_to_letters(static_cast<std::uint32_t>(n)) + row);
            put(cells.back(), "=SUMPRODUCT($A$1:$" + last + "$1,A" + row + ":" + last + row + ")");
        }
        return cells;
    }

    // "A1:C1" for the variables of put_linear over n of them.
    static std::string variables(std::size_t n) {
        return "A1:" + orlith_core::addr::col_to_letters(static_cast<std::uint32_t>(n - 1)) + "1";
    }
};

}  // namespace solver_sheet
