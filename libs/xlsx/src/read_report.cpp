#include "orlith_xlsx/read_report.h"

namespace orlith_xlsx {

void ReadReport::warn(std::string sentence) {
    if (warnings_.size() >= MAX_WARNINGS) return;
    if (!seen_.insert(sentence).second) return;
    warnings_.push_back(std::move(sentence));
}

void ReadReport::insert_front(std::string sentence) {
    seen_.insert(sentence);
    warnings_.insert(warnings_.begin(), std::move(sentence));
}

}  // namespace orlith_xlsx
