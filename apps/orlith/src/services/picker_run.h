#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orlith_ui/controller/system_chooser.h"

namespace orlith::services {

// A zenity chooser running as a child: asked without waiting whether it has
// ended. Exit status 0 gives the path it printed, 1 is a cancel, anything else
// (another status, a signal) a failure. Dropped while showing, it ends the
// chooser's whole process group.
class PickerRun final : public orlith_ui::OpenChooser {
public:
    // Starts `zenity` with `args`: none when it cannot start.
    static std::unique_ptr<PickerRun> start(const std::string& zenity, const std::vector<std::string>& args);

    PickerRun(pid_t child, int output) : child_(child), output_(output) {}
    ~PickerRun() override;
    PickerRun(const PickerRun&) = delete;
    PickerRun& operator=(const PickerRun&) = delete;

    std::optional<orlith_ui::ChooserEnd> poll() override;

private:
    // Takes what the child has printed so far, without waiting.
    void read_output();

    pid_t child_;
    int output_;  // the read end of the child's standard output, non-blocking
    std::string printed_;
    std::optional<orlith_ui::ChooserEnd> end_;
};

}  // namespace orlith::services
