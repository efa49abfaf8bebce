#pragma once

// Shared types and helpers of every subsystem.

#include "base/code_points.h"
#include "base/counts.h"
#include "base/error.h"
#include "base/job_result.h"
#include "base/job_stop.h"
#include "base/log.h"
#include "base/progress.h"
#include "base/random.h"
#include "base/resource_path.h"
#include "base/safe_text.h"
#include "base/text_rules.h"
#include "base/thread_safe_queue.h"
#include "base/translations.h"
#include "base/utf8_file.h"
