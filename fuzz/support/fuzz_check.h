#pragma once

#include <QString>

// A fuzz target checks what must hold of a result, not only that nothing crashed. A broken
// check prints what was expected and stops the run, so libFuzzer keeps the input that broke it.

namespace km::fuzz {

[[noreturn]] void fail(const char* condition, const char* file, int line, const QString& detail);

}  // namespace km::fuzz

#define FUZZ_CHECK(condition) FUZZ_CHECK_SAYING(condition, QString())

#define FUZZ_CHECK_SAYING(condition, detail)                            \
    do {                                                                \
        if (!(condition)) {                                             \
            ::km::fuzz::fail(#condition, __FILE__, __LINE__, (detail)); \
        }                                                               \
    } while (false)
