#pragma once

// Mockup jobs: the work that runs off the window's thread, the writer of links and mockup
// files, the sweep that removes links again, and the probes of the host machine.

#include "jobs/cleanup.h"
#include "jobs/folder_lock.h"
#include "jobs/generate_job.h"
#include "jobs/home_links.h"
#include "jobs/host_probes.h"
#include "jobs/job_report.h"
#include "jobs/link_ledger.h"
#include "jobs/mockup_writer.h"
#include "jobs/preview_job.h"
#include "jobs/symlink_sweep.h"
