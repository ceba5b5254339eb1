#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/channel.h"
#include "orlith_core/result.h"

namespace orlith_ui::printing {

// A queue of the system spooler.
struct Printer {
    std::string name;
    bool is_default = false;
    bool operator==(const Printer&) const = default;
};

// None of these is the printer's own default.
enum class Duplex { Off, LongEdge, ShortEdge };

// The settings of one submitted job.
struct Settings {
    std::optional<std::string> printer;
    std::uint32_t copies = 1;
    bool grayscale = false;
    std::optional<Duplex> duplex;
};

// The spooler's receipt, or the error text.
using JobResult = orlith_core::Result<std::string>;

// Starts a discovery; exactly one list arrives on the receiver, or the sender goes.
using DiscoveryService = std::function<orlith_core::Receiver<std::vector<Printer>>()>;
// Starts a job with the PDF's bytes; one result arrives, or the sender goes.
using SubmitService = std::function<orlith_core::Receiver<JobResult>(std::vector<std::uint8_t>, Settings)>;

}  // namespace orlith_ui::printing
