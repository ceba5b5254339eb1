#include "orlith_xlsx/passthrough/kept_reader.h"

namespace orlith_xlsx::passthrough {

KeptReader KeptReader::make(read::Ctx&) { return {}; }

orlith_model::preserved::PreservedRef KeptReader::sheet(read::Ctx&, std::string_view, std::string_view) {
    return nullptr;
}

orlith_model::preserved::PreservedRef KeptReader::workbook(read::Ctx&, std::string_view, const xml::El&,
                                                           std::span<const std::optional<std::size_t>>) {
    return nullptr;
}

}  // namespace orlith_xlsx::passthrough
