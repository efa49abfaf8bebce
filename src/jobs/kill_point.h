#pragma once

namespace km::jobs {

/// A step of a run after which a kill must leave nothing unlisted. Does nothing, unless the
/// environment variable KESTRINE_MOCKUP_TEST_KILL_AT_STEP holds a number N, which only the
/// tests set: then the process ends at once by SIGKILL at the N-th step it reaches, as a
/// laptop that dies would end it.
void kill_point();

}  // namespace km::jobs
