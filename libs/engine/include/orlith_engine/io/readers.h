#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "orlith_core/json/reader.h"
#include "orlith_core/result.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/crypto/decrypt.h"
#include "orlith_xlsx/csv/read_csv.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read/read_xlsx.h"

namespace orlith_engine::io {

using Bytes = std::span<const std::uint8_t>;

// Every reader the open path may choose, so that tests can put fakes in their place.
struct Readers {
    using Import = orlith_core::Result<orlith_xlsx::read::Imported, orlith_xlsx::IoError>;
    using DecryptError = orlith_xlsx::crypto::DecryptError;

    std::function<std::uint8_t(Bytes)> sniff;
    std::function<Import(Bytes)> read_xlsx;
    std::function<Import(Bytes)> read_xls;
    std::function<Import(Bytes)> read_xlsb;
    std::function<Import(Bytes)> read_ods;
    std::function<orlith_core::Result<orlith_xlsx::csv::Csv, orlith_xlsx::IoError>(
        Bytes, const orlith_xlsx::csv::CsvOptions&)>
        read_csv;
    std::function<orlith_core::Result<void, DecryptError>(Bytes)> check_encryption;
    std::function<orlith_core::Result<std::vector<std::uint8_t>, DecryptError>(Bytes, std::string_view)> decrypt;
    // The native JSON document, its style index built and an empty sheet list replaced.
    std::function<orlith_core::Result<orlith_model::workbook::Workbook>(std::string_view,
                                                                        const orlith_core::json::Progress&)>
        open_json;

    // The real readers.
    static const Readers& standard();
};

}  // namespace orlith_engine::io
