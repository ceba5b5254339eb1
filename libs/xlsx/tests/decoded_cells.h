#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::testing {

// What the cells of a package's worksheets show, decoded: a shared or inline string as
// its string item, a style id as the format it names (number format code, font, fill,
// border, alignment, protection), so that two packages compare by what a reader sees
// and never by the positions of their tables.
class DecodedCells {
public:
    explicit DecodedCells(package::Package& package);

    // Each cell of the worksheet part by reference, as a small XML text: its type
    // (number, text, bool, error, str), formula, value and format. A cell without
    // value or formula and with the default format shows nothing and is left out.
    std::map<std::string, std::string> cells(const std::string& part);

    // The format a style id names, as XML text.
    std::string format(std::size_t style) const;

private:
    package::Package& package_;
    std::vector<xml::El> strings_;
    std::vector<std::string> formats_;
};

}  // namespace orlith_xlsx::testing
