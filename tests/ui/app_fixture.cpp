#include "app_fixture.h"

#include "ui/log_view.h"
#include "ui/rounded_button.h"

using namespace Qt::Literals::StringLiterals;

namespace km::test {

AppFixture::AppFixture()
{
    dialogs = m_dialogs.get();
}

AppFixture::~AppFixture()
{
    // The controller goes before the window it built into.
    m_app.reset();
}

ui::App& AppFixture::app()
{
    if (m_app) {
        return *m_app;
    }
    ui::HostSeams host;
    host.is_lexicon_running = [this] { return lexicon_running; };
    host.font_families = [this] { return font_families; };
    host.find_traktor_history_folder = [this] { return traktor_history; };
    host.open_in_kestrine = [this](const QString& path) { opened_in_kestrine.append(path); };
    host.open_url = [this](const QUrl& address) { opened_urls.append(address); };
    host.start_job = [this](std::function<void()> job) {
        if (defer_jobs) {
            m_deferred.append(std::move(job));
        } else {
            job();
        }
    };
    host.clock_ms = [this] { return now_ms; };
    host.do_preview = [this](const jobs::PreviewArgs& args, LogQueue& log, DoneQueue& done) {
        ++jobs_started;
        preview_args = args;
        if (preview_job) {
            preview_job(args, log, done);
        } else {
            done.put(std::monostate());
        }
    };
    host.do_generate = [this](const jobs::GenerateArgs& args, LogQueue& log, DoneQueue& done) {
        ++jobs_started;
        generate_args = args;
        if (generate_job) {
            generate_job(args, log, done);
        } else {
            done.put(std::monostate());
        }
    };
    host.check_ai_service = [this](names::AiServiceId, const names::AiService& service) {
        checked.append(service);
        return check_answer;
    };
    m_app = std::make_unique<ui::App>(&root, std::move(m_dialogs), std::move(host));
    if (probe_at_once) {
        m_app->_probe_host();
        m_app->_poll_queue();
    }
    return *m_app;
}

void AppFixture::run_deferred_jobs()
{
    for (const std::function<void()>& job : std::exchange(m_deferred, {})) {
        job();
    }
}

QStringList AppFixture::log_lines()
{
    QStringList lines = app().log_text->toPlainText().split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

ui::RoundedButton* AppFixture::open_button()
{
    return app()._kestrine_row->findChild<ui::RoundedButton*>();
}

}  // namespace km::test
