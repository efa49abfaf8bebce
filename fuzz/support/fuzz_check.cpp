/*
 * Reports a failed check on stderr, with its source position and any detail given, then aborts the
 * process.
 */
#include "support/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace km::fuzz {

void fail(const char* condition, const char* file, int line, const QString& detail)
{
    std::fprintf(stderr, "\n%s:%d: check failed: %s\n", file, line, condition);
    if (!detail.isEmpty()) {
        std::fprintf(stderr, "%s\n", detail.toUtf8().constData());
    }
    std::abort();
}

}  // namespace km::fuzz
