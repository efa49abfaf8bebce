// The answers of the AI services, read whatever a server sends: each service's model list
// gives ids of which the model chosen is always one, never one that failed; and no reader
// holds more memory at once than a small multiple of the answer it reads.

#include "base/error.h"
#include "services/model_lists.h"
#include "services/service_answers.h"
#include "support/fuzz_check.h"

#include <QByteArray>

#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstddef>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace km;

// Live bytes and their peak, counted by the sanitizer's hooks on every allocation.
std::atomic<long long> live{0};
std::atomic<long long> peak{0};

void on_malloc(const volatile void*, size_t size)
{
    const long long now = live += static_cast<long long>(size);
    long long top = peak.load();
    while (now > top && !peak.compare_exchange_weak(top, now)) {
    }
}

void on_free(const volatile void* pointer)
{
    if (pointer) {
        live -= static_cast<long long>(__sanitizer_get_allocated_size(const_cast<void*>(pointer)));
    }
}

// How much more than the answer a reader may hold: a parsed JSON tree of small values takes
// some tens of bytes for each byte of text, and a little more for its own start.
constexpr long long BYTES_PER_BYTE = 64;
constexpr long long FIXED_BYTES = 1 << 20;

template <class Read>
void bounded(const QByteArray& body, const char* what, Read read)
{
    const long long base = live.load();
    peak = base;
    try {
        read();
    } catch (const Error&) {
    }
    const long long held = peak.load() - base;
    FUZZ_CHECK_SAYING(held <= FIXED_BYTES + BYTES_PER_BYTE * body.size(),
                      u"%1 held %2 bytes for %3"_s.arg(QString::fromUtf8(what)).arg(held).arg(
                          body.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    bounded(body, "claude_answer_text", [&] { names::claude_answer_text(body); });
    bounded(body, "gemini_answer_text", [&] { names::gemini_answer_text(body); });
    bounded(body, "openai_answer_text", [&] { names::openai_answer_text(body); });
    bounded(body, "service_error", [&] { names::service_error(body); });

    for (const names::AiServiceId service :
         {names::AiServiceId::claude, names::AiServiceId::gemini, names::AiServiceId::openai}) {
        QStringList ids;
        bounded(body, "model_ids_in", [&] { ids = names::model_ids_in(service, body); });
        for (const QString& id : ids) {
            FUZZ_CHECK(!id.isEmpty());
        }
        const std::optional<QString> chosen = names::newest_of_family(service, ids, {});
        FUZZ_CHECK(!chosen || ids.contains(*chosen));
        if (chosen) {
            const std::optional<QString> next =
                names::newest_of_family(service, ids, QStringList{*chosen});
            FUZZ_CHECK(!next || (ids.contains(*next) && *next != *chosen));
        }
    }
    return 0;
}
