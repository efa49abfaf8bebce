#include "cli/signal_watch.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace km::cli {

namespace {

// What the handler reaches, the only state a signal handler can: the write end of the
// watch's pipe (-1 while no watch lives), how many signals came, and what to say when a
// second one ends the process, each set before the handler is installed.
volatile std::sig_atomic_t signal_pipe_write = -1;
volatile std::sig_atomic_t signals_seen = 0;
char last_words[2048];
std::size_t last_words_size = 0;

extern "C" void take_watched_signal(int signal)
{
    const int saved_errno = errno;
    const std::sig_atomic_t seen_before = signals_seen;
    signals_seen = seen_before + 1;
    if (seen_before == 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(signal_pipe_write, &byte, 1);
        errno = saved_errno;
        return;
    }
    // The second ends the process at once, by the signal's own default action once this
    // handler returns, after the last words.
    if (last_words_size > 0) {
        [[maybe_unused]] const ssize_t written =
            ::write(STDERR_FILENO, last_words, last_words_size);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    errno = saved_errno;
}

bool set_flags(int fd)
{
    // Non-blocking, so that a full pipe never holds the handler; closed on exec, so that no
    // program started meanwhile keeps it.
    return ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) == 0 &&
           ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

sigset_t watched_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : SignalWatch::SIGNALS) {
        sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

SignalWatch::SignalWatch(std::function<void(int)> on_signal, const QByteArray& last_words_text)
    : m_on_signal(std::move(on_signal))
{
    set_last_words(last_words_text);
    signals_seen = 0;
    if (::pipe(m_pipe) != 0) {
        return;  // no watch: the signals keep ending the process as before
    }
    if (!set_flags(m_pipe[0]) || !set_flags(m_pipe[1])) {
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
        return;
    }
    signal_pipe_write = m_pipe[1];
    m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { take_signals(); });

    struct sigaction action = {};
    action.sa_handler = take_watched_signal;
    // While the handler runs, the other watched signals wait, so that two at once are still
    // taken as a first and a second.
    action.sa_mask = watched_set();
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(SIGNALS); ++i) {
        ::sigaction(SIGNALS[i], nullptr, &m_previous[i]);
        // A signal ignored from the start stays ignored: `nohup` and shells that start jobs
        // in the background ask for that.
        if (m_previous[i].sa_handler != SIG_IGN) {
            ::sigaction(SIGNALS[i], &action, nullptr);
        }
    }
}

SignalWatch::~SignalWatch()
{
    if (!m_notifier) {
        return;
    }
    if (!m_settled) {
        for (size_t i = 0; i < std::size(SIGNALS); ++i) {
            ::sigaction(SIGNALS[i], &m_previous[i], nullptr);
        }
    }
    signal_pipe_write = -1;
    m_notifier.reset();
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void SignalWatch::settle()
{
    if (!m_notifier) {
        return;
    }
    m_settled = true;
    for (const int signal : SIGNALS) {
        ::signal(signal, SIG_IGN);
    }
    take_signals();
}

bool SignalWatch::watching()
{
    return signal_pipe_write != -1;
}

void SignalWatch::set_last_words(const QByteArray& last_words_text)
{
    // The handler reads them only on a second signal; it waits meanwhile, so that it never
    // sees them half written.
    const SignalsHeldBack held_back;
    last_words_size = 0;
    const std::size_t size =
        std::min<std::size_t>(std::size_t(last_words_text.size()), sizeof last_words);
    std::memcpy(last_words, last_words_text.constData(), size);
    last_words_size = size;
}

void SignalWatch::take_signals()
{
    unsigned char signal = 0;
    while (::read(m_pipe[0], &signal, 1) == 1) {
        m_on_signal(signal);
    }
}

SignalsHeldBack::SignalsHeldBack()
{
    const sigset_t set = watched_set();
    ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
}

SignalsHeldBack::~SignalsHeldBack()
{
    ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
}

}  // namespace km::cli
