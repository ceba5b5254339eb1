#pragma once

#include <cstdint>

namespace orlith_engine::io {

// The kind of a document file, as its extension names it.
enum class FileKind : std::uint8_t { Xlsx, Xls, Xlsb, Ods, Csv, Tsv, Json, Html };

}  // namespace orlith_engine::io
