#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orlith_xlsx::write {

// The relationships of one source part. Every adder returns the new id, "rId1",
// "rId2", … in the order added, and never merges a repeated relationship.
class Rels {
public:
    // An internal relationship of a short kind ("worksheet", "styles", "vbaProject").
    std::string add(std::string_view kind, std::string_view target);
    // An external relationship of an officeDocument kind ("hyperlink").
    std::string add_external(std::string_view kind, std::string_view target);
    // An internal relationship of a full type URI.
    std::string add_uri(std::string_view type_uri, std::string_view target);
    // A kept relationship as it was read.
    std::string add_raw(std::string_view type_uri, std::string_view target, bool external);

    bool empty() const noexcept { return rels_.empty(); }

    // The relationships part.
    std::string xml() const;

private:
    // Types and targets are held raw and escaped once, when written.
    struct Rel {
        std::string type;
        std::string target;
        bool external = false;
    };

    std::string push(std::string type, std::string_view target, bool external);

    std::vector<Rel> rels_;
};

}  // namespace orlith_xlsx::write
