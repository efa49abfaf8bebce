#pragma once

#include "jobs/generate_job.h"
#include "jobs/host_probes.h"
#include "jobs/preview_job.h"
#include "services/service_check.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace km::ui {

/// Everything the window reaches outside itself, each with the real behaviour by default.
/// Tests put doubles in their place, so that they run jobs inline and record what would be
/// opened instead of reaching the desktop, the process table or another thread.
struct HostSeams {
    /// Whether the library application Lexicon runs.
    std::function<bool()> is_lexicon_running = jobs::is_lexicon_running;
    /// Traktor's History folder, if there is one.
    std::function<std::optional<QString>()> find_traktor_history_folder =
        jobs::find_traktor_history_folder;
    /// Opens a mockup file in the player application; nothing when asked, else why not.
    std::function<std::optional<QString>(const QString& mockup_path)> open_in_kestrine =
        jobs::open_in_kestrine;
    /// Opens a web address in the default browser.
    std::function<void(const QUrl& address)> open_url = open_url_in_browser;
    /// The installed font families; empty when they cannot be read.
    std::function<QStringList()> font_families = installed_font_families;
    /// Runs a job on a worker thread of its own that does not keep the program alive.
    /// Throws std::system_error when no thread can be started.
    std::function<void(std::function<void()> job)> start_job = start_detached_thread;
    /// Milliseconds of a steady clock, for the seconds that the log counts while a job
    /// waits.
    std::function<qint64()> clock_ms = steady_clock_ms;
    /// The two jobs.
    std::function<void(const jobs::PreviewArgs&, LogQueue&, DoneQueue&)> do_preview =
        jobs::do_preview;
    std::function<void(const jobs::GenerateArgs&, LogQueue&, DoneQueue&)> do_generate =
        jobs::do_generate;
    /// Asks an AI service whether names can come from it (on a worker).
    std::function<names::ServiceCheck(names::AiServiceId, const names::AiService&)>
        check_ai_service = names::check_ai_service;

    static void open_url_in_browser(const QUrl& address);
    static QStringList installed_font_families();
    static void start_detached_thread(std::function<void()> job);
    static qint64 steady_clock_ms();
};

}  // namespace km::ui
