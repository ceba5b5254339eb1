#include "golden_file.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace test::golden {

namespace {

Value value_of(const nlohmann::json& v, const std::string& where) {
    if (v.is_number()) return number(v.get<double>());
    if (v.is_string()) return txt(v.get_ref<const std::string&>());
    if (v.is_boolean()) return logical(v.get<bool>());
    if (v.is_null()) return blank();
    throw std::runtime_error(where + ": not a value: " + v.dump());
}

// {"cells": [[row], ...]}: a rectangle of values taken from cells.
Arg cells_of(const nlohmann::json& rows, const std::string& where) {
    if (!rows.is_array() || rows.empty() || !rows[0].is_array() || rows[0].empty())
        throw std::runtime_error(where + ": cells are not a list of rows: " + rows.dump());
    const std::size_t cols = rows[0].size();
    std::vector<Value> data;
    for (const nlohmann::json& row : rows) {
        if (!row.is_array() || row.size() != cols)
            throw std::runtime_error(where + ": rows of cells differ in length: " + rows.dump());
        for (const nlohmann::json& v : row) data.push_back(value_of(v, where));
    }
    return from_cells(arr(rows.size(), cols, std::move(data)));
}

}  // namespace

Row::Row(std::string where, std::shared_ptr<const nlohmann::json> fields)
    : where_(std::move(where)), fields_(std::move(fields)) {}

const nlohmann::json& Row::field(std::string_view name) const {
    const auto it = fields_->find(name);
    if (it == fields_->end()) throw std::runtime_error(where_ + ": no field \"" + std::string(name) + "\"");
    return *it;
}

std::string Row::text(std::string_view name) const {
    const nlohmann::json& v = field(name);
    if (!v.is_string()) throw std::runtime_error(where_ + ": \"" + std::string(name) + "\" is not a string");
    return v.get<std::string>();
}

double Row::number(std::string_view name) const {
    const nlohmann::json& v = field(name);
    if (!v.is_number()) throw std::runtime_error(where_ + ": \"" + std::string(name) + "\" is not a number");
    return v.get<double>();
}

bool Row::flag(std::string_view name) const {
    const auto it = fields_->find(name);
    return it != fields_->end() && *it == true;
}

const nlohmann::json& Row::list(std::string_view name) const {
    const nlohmann::json& v = field(name);
    if (!v.is_array()) throw std::runtime_error(where_ + ": \"" + std::string(name) + "\" is not a list");
    return v;
}

std::vector<Value> Row::values(std::string_view name) const {
    std::vector<Value> out;
    for (const nlohmann::json& v : list(name)) out.push_back(value_of(v, where_));
    return out;
}

std::vector<Arg> Row::args(std::string_view name) const {
    std::vector<Arg> out;
    for (const nlohmann::json& v : list(name)) {
        if (v.is_object() && v.contains("cells")) out.push_back(cells_of(v["cells"], where_));
        else out.push_back(written(value_of(v, where_)));
    }
    return out;
}

std::vector<Row> read(std::string_view name) {
    const std::string path = std::string(ORLITH_TESTS_DIR "/") + std::string(name);
    std::ifstream in(path);
    if (!in) throw std::runtime_error(std::string(name) + ": cannot be read");
    std::vector<Row> rows;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::string where = std::string(name) + ":" + std::to_string(number);
        auto fields = std::make_shared<const nlohmann::json>(nlohmann::json::parse(line, nullptr, false));
        if (!fields->is_object()) throw std::runtime_error(where + ": not a JSON object");
        rows.emplace_back(std::move(where), std::move(fields));
    }
    return rows;
}

}  // namespace test::golden
