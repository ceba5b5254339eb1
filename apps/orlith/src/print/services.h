#pragma once

#include "orlith_print/job.h"
#include "orlith_print/tools.h"
#include "orlith_ui/printing/printer.h"

namespace orlith::print {

// Discovery: each call lists the printers on a detached "print-discovery" thread.
orlith_ui::printing::DiscoveryService discover(orlith_print::Tools tools = {});

// Submission: each call hands the PDF to lp on a "print-submit" thread, listed in JOBS.
orlith_ui::printing::SubmitService submit(orlith_print::Tools tools = {});

// The spooler job for these settings: collated, fitted to the page, no extra options.
orlith_print::Job job_for(const orlith_ui::printing::Settings& settings);

}  // namespace orlith::print
