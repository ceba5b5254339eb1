#pragma once

#include <string>
#include <string_view>
#include <variant>

// The one gate every hyperlink target passes before anything is opened.
namespace orlith_engine::links {

// A place in the workbook: a reference, a name or any text without a scheme.
struct Place {
    std::string text;
    friend bool operator==(const Place&, const Place&) = default;
};
// A web or mail link that may be handed to the system.
struct External {
    std::string text;
    friend bool operator==(const External&, const External&) = default;
};
// Not to be followed, with the sentence that says why.
struct Refused {
    std::string message;
    friend bool operator==(const Refused&, const Refused&) = default;
};

using LinkTarget = std::variant<Place, External, Refused>;

// Trims the target and decides; the kept text keeps its letter case.
LinkTarget classify(std::string_view target);

}  // namespace orlith_engine::links
