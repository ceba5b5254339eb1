/*
 * Builds an error's message by putting a phrase for its kind before the detail, unless the detail
 * is already a whole sentence.
 */
#include "orlith_xlsx/io_error.h"

namespace orlith_xlsx {

std::string IoError::display() const {
    if (whole_sentence) return detail;
    switch (kind) {
        case Kind::Zip: return "the file is not a valid zip package: " + detail;
        case Kind::Xml: return "the file contains invalid XML: " + detail;
        case Kind::Invalid: return "the file is not a valid spreadsheet: " + detail;
        case Kind::TooLarge: return "the file is too large: " + detail;
    }
    return detail;
}

}  // namespace orlith_xlsx
