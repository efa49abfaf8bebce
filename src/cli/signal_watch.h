#pragma once

#include <QByteArray>
#include <QSocketNotifier>

#include <csignal>
#include <functional>
#include <memory>

namespace km::cli {

/// While it lives, the first SIGINT, SIGTERM or SIGHUP no longer ends the process: the signal
/// is handed to `on_signal` on the thread that made the watch, through that thread's event
/// loop, and a second one ends the process at once as it would have without the watch, after
/// writing `last_words` (UTF-8, up to 2 KB) to standard error. A signal that was ignored when
/// the watch began (under `nohup`, say) stays ignored. The handler itself only writes into a
/// pipe or to standard error, which is all a handler may safely do. At most one watch at a
/// time; made and ended on one thread.
class SignalWatch {
public:
    explicit SignalWatch(std::function<void(int signal)> on_signal,
                         const QByteArray& last_words = {});
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    /// The signals watched.
    static constexpr int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

    /// For once the work the watch guarded is over: hands `on_signal` what came meanwhile,
    /// and leaves the signals ignored for the rest of the process, also after the watch, so
    /// that a late one cannot end the process as if the work had been cut short.
    void settle();

    /// Hands `on_signal` the signals that came while no event loop ran: between two jobs of
    /// several, say.
    void take_signals();

    /// Whether a watch lives: jobs run one after another under one watch leave the signals
    /// to it rather than watching them each on their own.
    static bool watching();

    /// Replaces what a second signal writes before it ends the process (see the constructor);
    /// main thread, between two jobs.
    static void set_last_words(const QByteArray& last_words);

private:
    bool m_settled = false;

    std::function<void(int)> m_on_signal;
    int m_pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous[std::size(SIGNALS)] = {};
};

/// While it lives, the watched signals are held back from the calling thread (they wait until
/// it ends), and every thread started meanwhile inherits that, so the signals reach the
/// thread that runs the event loop rather than a job's thread in the middle of its work.
class SignalsHeldBack {
public:
    SignalsHeldBack();
    ~SignalsHeldBack();
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

private:
    sigset_t m_previous{};
};

}  // namespace km::cli
