#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "values.h"

// Golden tables as data, read when the test runs: a table of thousands of rows
// costs nothing to compile. A golden file holds one JSON object a line; lines
// starting with '#' are comments. Values are numbers, strings (text), true and
// false, and null (a blank); {"cells": [[row], ...]} is an argument taken from
// cells. Fields the test does not ask for (a row's "note") are for the reader.
namespace test::golden {

class Row {
public:
    Row(std::string where, std::shared_ptr<const nlohmann::json> fields);

    // "golden/maths.jsonl:12", for the test's messages.
    const std::string& where() const { return where_; }

    std::string text(std::string_view field) const;
    double number(std::string_view field) const;
    // A field that may be left out: true only when it is there and true.
    bool flag(std::string_view field) const;
    // A list of values, as written in a formula.
    std::vector<Value> values(std::string_view field) const;
    // A list of arguments: written in the formula, or taken from cells.
    std::vector<Arg> args(std::string_view field) const;

private:
    const nlohmann::json& field(std::string_view name) const;
    const nlohmann::json& list(std::string_view name) const;

    std::string where_;
    std::shared_ptr<const nlohmann::json> fields_;
};

// The rows of `name`, a path under the test folder; a file that cannot be read
// or a line that is not a JSON object throws, naming the file and line.
std::vector<Row> read(std::string_view name);

}  // namespace test::golden
