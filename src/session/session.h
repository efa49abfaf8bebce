#pragma once

// What both front ends drive: the defaults and the default method, the one reader of a
// job's queues, and the cleanup's flows and words. Free of widgets and of any front end.

#include "session/cleanup_flow.h"
#include "session/defaults.h"
#include "session/job_queues.h"
