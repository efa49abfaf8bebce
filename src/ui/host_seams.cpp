/*
 * Supplies the real desktop, font, thread and clock functions that HostSeams uses by default.
 */
#include "ui/host_seams.h"

#include <QDesktopServices>
#include <QFontDatabase>

#include <chrono>
#include <thread>

namespace km::ui {

void HostSeams::open_url_in_browser(const QUrl& address)
{
    QDesktopServices::openUrl(address);
}

QStringList HostSeams::installed_font_families()
{
    return QFontDatabase::families();
}

void HostSeams::start_detached_thread(std::function<void()> job)
{
    // Nobody can join a detached thread, so the job must own or outlive-proof whatever it uses.
    std::thread(std::move(job)).detach();
}

qint64 HostSeams::steady_clock_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace km::ui
