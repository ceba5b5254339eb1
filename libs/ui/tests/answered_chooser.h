#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "orlith_ui/controller/system_chooser.h"

// A system chooser that has already answered: the path, or a cancel without one.
class AnsweredChooser final : public orlith_ui::OpenChooser {
public:
    explicit AnsweredChooser(std::optional<std::string> path) : path_(std::move(path)) {}
    std::optional<orlith_ui::ChooserEnd> poll() override {
        if (!path_) return orlith_ui::ChooserEnd{orlith_ui::ChooserEnd::Kind::Cancelled, {}};
        return orlith_ui::ChooserEnd{orlith_ui::ChooserEnd::Kind::Chosen, *path_};
    }

private:
    std::optional<std::string> path_;
};

inline std::unique_ptr<orlith_ui::OpenChooser> answered_chooser(std::optional<std::string> path) {
    return std::make_unique<AnsweredChooser>(std::move(path));
}
