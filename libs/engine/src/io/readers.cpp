/*
 * Ties each entry of Readers to the real parser of its format. The opening code reaches the
 * parsers only through such a table, so a caller can hand it one with other functions in place of
 * these.
 */
#include "orlith_engine/io/readers.h"

#include <string>

#include "orlith_model/doc/workbook.h"
#include "orlith_xlsx/ods/read_ods.h"
#include "orlith_xlsx/sniff/sniff.h"
#include "orlith_xlsx/xls/read_xls.h"
#include "orlith_xlsx/xlsb/read_xlsb.h"

namespace orlith_engine::io {
const Readers& Readers::standard() {
    // Built on the first call, which C++ makes safe across threads, and then shared, so the
    // reference stays good after the call. The designated initializers must keep the order in
    // which Readers declares its members; reordering them there means reordering them here.
    static const Readers readers{
        .sniff = [](Bytes bytes) { return orlith_xlsx::sniff::sniff(bytes); },
        .read_xlsx = [](Bytes bytes) { return orlith_xlsx::read::read_xlsx(bytes); },
        .read_xls = [](Bytes bytes) { return orlith_xlsx::xls::read_xls(bytes); },
        .read_xlsb = [](Bytes bytes) { return orlith_xlsx::xlsb::read_xlsb(bytes); },
        .read_ods = [](Bytes bytes) { return orlith_xlsx::ods::read_ods(bytes); },
        .read_csv = [](Bytes bytes,
                       const orlith_xlsx::csv::CsvOptions& options) { return orlith_xlsx::csv::read_csv(bytes, options); },
        .check_encryption = [](Bytes bytes) { return orlith_xlsx::crypto::check_encryption(bytes); },
        .decrypt = [](Bytes bytes, std::string_view password) { return orlith_xlsx::crypto::decrypt(bytes, password); },
        .open_json = [](std::string_view text,
                        const orlith_core::json::Progress& progress) { return orlith_model::doc::open(text, progress); },
    };
    return readers;
}

}  // namespace orlith_engine::io
