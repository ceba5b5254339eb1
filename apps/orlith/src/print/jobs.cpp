#include "print/jobs.h"

#include <algorithm>
#include <string>

#include "orlith_core/log.h"

namespace orlith::print {

Jobs& JOBS() {
    static Jobs jobs;
    return jobs;
}

void add_job(JobHandle handle) {
    std::vector<JobHandle> over;
    {
        std::lock_guard lock(JOBS().mutex);
        auto& handles = JOBS().handles;
        const auto first_over = std::stable_partition(handles.begin(), handles.end(),
                                                      [](const JobHandle& h) { return !h.end->ended.load(); });
        std::move(first_over, handles.end(), std::back_inserter(over));
        handles.erase(first_over, handles.end());
        handles.push_back(std::move(handle));
    }
    for (auto& h : over) h.thread.join();
}

std::size_t finish_pending_jobs() {
    std::vector<JobHandle> handles;
    {
        std::lock_guard lock(JOBS().mutex);
        handles.swap(JOBS().handles);
    }
    std::size_t stopped = 0;
    for (auto& h : handles) {
        h.thread.join();
        if (h.end->completed.load()) continue;
        ++stopped;
        orlith_core::log::emit(orlith_core::log::Level::Error, "orlith::print", [] {
            return std::string("the print worker stopped unexpectedly during shutdown");
        });
    }
    return stopped;
}

}  // namespace orlith::print
