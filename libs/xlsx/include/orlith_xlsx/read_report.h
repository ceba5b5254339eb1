#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace orlith_xlsx {

// The warnings of one import: distinct sentences in the order they first arose,
// at most MAX_WARNINGS of them (later ones are dropped silently).
class ReadReport {
public:
    static constexpr std::size_t MAX_WARNINGS = 1000;

    void warn(std::string sentence);
    void warn(const char* sentence) { warn(std::string(sentence)); }
    // A sentence before all others, whatever the list holds: a summary of the import.
    void insert_front(std::string sentence);

    const std::vector<std::string>& warnings() const noexcept { return warnings_; }

private:
    std::vector<std::string> warnings_;
    std::unordered_set<std::string> seen_;  // the same sentences, so a repeat is found without a scan
};

}  // namespace orlith_xlsx
