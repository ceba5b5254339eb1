#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith_engine::io {

// The kind of a document file, as its extension names it.
enum class FileKind : std::uint8_t { Xlsx, Xls, Xlsb, Ods, Csv, Tsv, Json, Html };

// The kind the path's extension names, ASCII case ignored; none for any other name.
std::optional<FileKind> from_path(std::string_view path);

}  // namespace orlith_engine::io
