#pragma once

#include <cstdint>
#include <string>

namespace orlith_xlsx {

// The error that makes reading or writing a file fail as a whole: a kind and the
// detail its display template puts in place.
struct IoError {
    enum class Kind : std::uint8_t { Zip, Xml, Invalid, TooLarge };

    Kind kind = Kind::Invalid;
    std::string detail;
    bool whole_sentence = false;  // the detail is shown as it is, with no template

    static IoError zip(std::string detail) { return {Kind::Zip, std::move(detail)}; }
    static IoError xml(std::string detail) { return {Kind::Xml, std::move(detail)}; }
    static IoError invalid(std::string detail) { return {Kind::Invalid, std::move(detail)}; }
    static IoError too_large(std::string detail) { return {Kind::TooLarge, std::move(detail)}; }
    // Past the cell budget: a TooLarge that ends the import and shows `sentence` alone.
    static IoError over_budget(std::string sentence) { return {Kind::TooLarge, std::move(sentence), true}; }

    // "the file is too large: 200001 zip entries"
    std::string display() const;

    friend bool operator==(const IoError&, const IoError&) = default;
};

}  // namespace orlith_xlsx
