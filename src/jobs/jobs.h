#pragma once

// Mockup jobs: the work that runs off the window's thread, the writer that makes links and
// files, the symlink sweep and the probes of the host machine.

#include "jobs/mockup_writer.h"
