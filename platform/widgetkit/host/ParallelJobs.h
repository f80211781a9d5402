#pragma once

#include <functional>
#include <vector>

namespace widgetkit::host {

// Runs `jobs` on `threads` threads, the caller's among them: each thread takes the next job not yet
// taken, in order, so put the longest first. Returns when every job is done; the first exception a job
// threw is rethrown then. A job may wait for jobs taken before it (all of those are running or done),
// never for later ones.
void runJobs(const std::vector<std::function<void()>>& jobs, unsigned threads);

// The threads worth using: the cores there are, at most two (each thread sets up its own text, which
// costs about a millisecond and a little memory; two already halve the time of a gallery).
unsigned renderThreads();

} // namespace widgetkit::host
