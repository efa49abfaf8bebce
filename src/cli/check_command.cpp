/*
 * Checks the named AI services one after another and reports each twice: as a line for the
 * terminal and as an object in the "services" result. One service that fails sets the ending to
 * failure, and later ones that work do not set it back. A problem with the settings file is only a
 * warning and leaves the status alone.
 */
#include "cli/check_command.h"

#include "services/api_key_store.h"
#include "services/service_check.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

namespace {

names::AiService published(names::AiServiceId id)
{
    switch (id) {
        case names::AiServiceId::claude:
            return names::claude_service();
        case names::AiServiceId::gemini:
            return names::gemini_service();
        case names::AiServiceId::openai:
            break;
    }
    // The openai case breaks to here, so the function returns a value on every path.
    return names::openai_service();
}

}  // namespace

Ending run_check(const CheckCommand& command, const Terminal& terminal)
{
    terminal.set_result(u"command"_s, u"check"_s);
    int status = success;
    QJsonArray services;
    if (const std::optional<QString> problem = names::settings_file_problem()) {
        terminal.err({u"⚠  "_s + *problem, LogTag::warn});
    }
    for (const names::AiServiceId id : command.services) {
        const names::ServiceCheck check = names::check_ai_service(id, published(id));
        services.append(QJsonObject{{u"service"_s, names::ai_service_info(id).method},
                                    {u"works"_s, check.works},
                                    {u"line"_s, check.line}});
        const LogLine line{names::ai_service_info(id).method + u": "_s + check.line,
                           check.works ? LogTag::ok : LogTag::warn};
        if (!check.works) {
            // A failed check is shown even when quiet, then on standard error alone; otherwise its
            // line goes to both streams.
            if (terminal.quiet()) {
                terminal.err(line);
            } else {
                terminal.out(line);
                terminal.also_err(line);
            }
            status = failure;
        } else {
            terminal.log(line, Stream::out);
        }
    }
    terminal.set_result(u"services"_s, services);
    return {status};
}

}  // namespace km::cli
