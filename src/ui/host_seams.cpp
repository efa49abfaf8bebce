#include "ui/host_seams.h"

#include <QDesktopServices>
#include <QFontDatabase>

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
    std::thread(std::move(job)).detach();
}

}  // namespace km::ui
