#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace orlith::print {

// How far a job thread's body got. `ended` without `completed` is a body that
// an escaping failure stopped.
struct JobEnd {
    std::atomic<bool> ended{false};
    std::atomic<bool> completed{false};
};

// Marks the end however the body leaves; `done()` only on the normal path.
class JobEndMark {
public:
    explicit JobEndMark(std::shared_ptr<JobEnd> end) : end_(std::move(end)) {}
    JobEndMark(const JobEndMark&) = delete;
    JobEndMark& operator=(const JobEndMark&) = delete;
    ~JobEndMark() { end_->ended.store(true); }
    void done() { end_->completed.store(true); }

private:
    std::shared_ptr<JobEnd> end_;
};

struct JobHandle {
    std::thread thread;
    std::shared_ptr<JobEnd> end;
};

// The job threads not yet collected, process-wide.
struct Jobs {
    std::mutex mutex;
    std::vector<JobHandle> handles;
};
Jobs& JOBS();

// Adds a started job, first collecting those already over (their joins return at once).
void add_job(JobHandle handle);

// Waits for every listed job. One that an escaping failure stopped is logged
// and passed over; their count.
std::size_t finish_pending_jobs();

}  // namespace orlith::print
