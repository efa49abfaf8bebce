#pragma once

#include <QString>

#include <functional>
#include <stop_token>

namespace km::jobs {

/// Runs a step for each of `count` tracks on two threads, the calling one and one of its own,
/// so that the thousands of links of a long set are made on two cores. Every track of one
/// folder goes to the same thread, in the tracks' order (`folder_of` gives one name for each
/// folder however its tracks spell it), so all that happens within a folder happens as it
/// would on one thread.
///
/// - `folder_of(i)`: prepares track i and gives the folder its step works in (calling thread,
///   in order, before any `use`);
/// - `step(i, half)`: does track i's work with the state of its `half`, 0 or 1 (either thread);
/// - `use(i)`: takes track i's outcome (calling thread, in order).
///
/// An error thrown by a step or a use, and a stop asked on `stop` (thrown as JobStopped), end
/// the run: the other thread stops at its next step, and the error is thrown here once it has.
void run_by_folder_halves(qsizetype count, const std::function<QString(qsizetype)>& folder_of,
                          const std::function<void(qsizetype, int)>& step,
                          const std::function<void(qsizetype)>& use, const std::stop_token& stop);

}  // namespace km::jobs
