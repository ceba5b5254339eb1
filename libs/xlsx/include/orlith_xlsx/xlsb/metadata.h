#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/package/package.h"

namespace orlith_xlsx::xlsb {

inline constexpr std::string_view WORKBOOK_TYPE = "application/vnd.ms-excel.main";
inline constexpr std::string_view MACRO_WORKBOOK_TYPE = "application/vnd.ms-excel.sheet.binary.macroEnabled.main";
inline constexpr std::string_view WORKSHEET_TYPE = "application/vnd.ms-excel.worksheet";
inline constexpr std::string_view SHARED_STRINGS_TYPE = "application/vnd.ms-excel.sharedStrings";

// One child element of a metadata part's root.
struct Entry {
    std::string name;  // local name
    // In document order, references resolved; names holding ":" are left out.
    std::vector<std::pair<std::string, std::string>> attributes;

    // The value of the first attribute of that name, or nullptr.
    const std::string* attr(std::string_view key) const noexcept;
};

// The file is not a valid binary workbook, for this reason.
IoError invalid(std::string_view reason);

// The entries of a metadata part whose root is `root` in namespace `ns`, read strictly.
orlith_core::Result<std::vector<Entry>, IoError> metadata(std::string_view bytes, std::string_view ns,
                                                          std::string_view root);
orlith_core::Result<std::vector<Entry>, IoError> content_types(package::Package& package);
// The relationships of a part ("" for the package's own), each `kind` the short type.
orlith_core::Result<std::vector<package::Rel>, IoError> relationships(package::Package& package,
                                                                      std::string_view source);
orlith_core::Result<void, IoError> check_type(const std::vector<Entry>& types, std::string_view part,
                                              std::string_view expected);
// The bytes of a part that must be there.
orlith_core::Result<std::string, IoError> required(package::Package& package, std::string_view part);

// The package's one workbook relationship points to a part of the binary workbook type.
bool is_xlsb(std::span<const std::uint8_t> bytes);

}  // namespace orlith_xlsx::xlsb
