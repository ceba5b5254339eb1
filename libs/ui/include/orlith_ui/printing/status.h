#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "orlith_ui/i18n/language.h"

namespace orlith_ui::printing {

namespace status {
struct FindingPrinters {
    bool operator==(const FindingPrinters&) const = default;
};
struct NoPrinters {
    bool operator==(const NoPrinters&) const = default;
};
// The discovery worker ended without sending a list.
struct DiscoveryFailed {
    bool operator==(const DiscoveryFailed&) const = default;
};
struct Submitting {
    bool operator==(const Submitting&) const = default;
};
struct Submitted {
    std::string receipt;
    bool operator==(const Submitted&) const = default;
};
struct Failed {
    std::string error;
    bool operator==(const Failed&) const = default;
};
// The print worker ended without sending a result.
struct WorkerStopped {
    bool operator==(const WorkerStopped&) const = default;
};
}  // namespace status

// The latest printing outcome; none (outside) is idle with printers available.
using Status = std::variant<status::FindingPrinters, status::NoPrinters, status::DiscoveryFailed, status::Submitting,
                            status::Submitted, status::Failed, status::WorkerStopped>;

// The name reported to agents: "findingPrinters", "submitted", ….
std::string_view status_name(const Status& status);
// The receipt of Submitted, the error of Failed, else "".
std::string_view status_detail(const Status& status);
// The text shown to the user, in `language`.
std::string feedback(const Status& status, const i18n::Language& language);

}  // namespace orlith_ui::printing
