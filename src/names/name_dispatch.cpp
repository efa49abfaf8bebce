#include "names/name_dispatch.h"

#include "base/error.h"
#include "base/random.h"
#include "base/resource_path.h"
#include "base/safe_text.h"
#include "base/utf8_file.h"
#include "names/ai_names.h"
#include "names/ai_repair.h"
#include "names/editor_names.h"
#include "names/fake_name_pool.h"
#include "names/name_methods.h"
#include "names/real_names.h"
#include "names/rule_names.h"
#include "names/track_name_cleaning.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace km::names {

namespace {

// How often a method is asked again for a name that showed a real one, before a name of the
// shipped list takes its place.
constexpr int MAX_DRAWS = 5;

QStringList read_name_list(const QString& path)
{
    return list_names_from(read_utf8_file(path));
}

// The swap rules, with the shipped list for the names no rule touches.
QStringList swap_rule_names(const QStringList& real_names, FakeNamePool& pool)
{
    QStringList names;
    names.reserve(real_names.size());
    for (const QString& name : real_names) {
        std::optional<QString> swapped = swap_rule_name(name);
        names.append(swapped ? *std::move(swapped) : pool.next());
    }
    return names;
}

// An AI service's names, repaired, or the swap rules' names when anything on the way fails.
// `source` is given the method that made the names: the service, or auto and why.
template <class Request>
QStringList ai_names(const QString& service, const QString& key_name, const Request& request,
                     bool no_fallback, bool split_doubled, const QStringList& raw_names,
                     const QStringList& real_names, const LogFn& log,
                     const std::function<FakeNamePool&()>& pool, NamesSource& source)
{
    log(QCoreApplication::translate("km::names", "asking %1 for fake names...").arg(service),
        LogTag::normal);
    try {
        QStringList names = request(raw_names);
        for (QString& name : names) {
            if (split_doubled) {
                name = split_keep_second(name);
            }
            name = sanitize_track_name(name);
        }
        return fix_unchanged_artists(names, raw_names);
    } catch (const std::exception& error) {
        const QString who = service.front().toUpper() + service.sliced(1);
        source = {
            u"auto"_s, QString(),
            QCoreApplication::translate("km::names", "%1 failed: %2").arg(who, error_text(error))};
        if (no_fallback) {
            throw Error(
                QCoreApplication::translate("km::names",
                                            "%1 failed: %2 — no other method was allowed, so "
                                            "nothing was made.")
                    .arg(who, error_text(error)));
        }
        if (dynamic_cast<const MissingKey*>(&error)) {
            // Most often the method was only the default: say how to give it a key, or leave it.
            log(QCoreApplication::translate(
                    "km::names",
                    "%1 has no API key: set %2 (in “AI services”, or in the "
                    "environment), or choose another method — names come "
                    "from auto.")
                    .arg(who, key_name),
                LogTag::warn);
        } else {
            log(QCoreApplication::translate("km::names", "%1 failed: %2 — falling back to auto.")
                    .arg(who, error_text(error)),
                LogTag::warn);
        }
        // What the line says: auto, pool included, so that no real name shows in the mockup.
        return swap_rule_names(real_names, pool());
    }
}

// Each name that shows a real one, or is no name at all once made safe, is drawn again, a few
// times, and then taken from the pool.
void replace_real_names(QStringList& names, const RealNames& real,
                        const std::function<QString(qsizetype)>& redraw,
                        const std::function<FakeNamePool&()>& pool)
{
    const auto unfit = [&real](QString& name) {
        name = safe_name_text(name);
        return !is_usable_name(name) || real.shown_in(name);
    };
    for (qsizetype i = 0; i < names.size(); ++i) {
        for (int draw = 0; draw < MAX_DRAWS && unfit(names[i]) && redraw; ++draw) {
            names[i] = redraw(i);
        }
        if (unfit(names[i])) {
            names[i] = pool().next();
        }
    }
}

// The service with its model line going to the job's log, and the model that answered to
// `model`.
AiService logging_to(AiService service, const LogFn& log, QString& model)
{
    if (!service.log) {
        service.log = log;
    }
    service.on_model = [&model, told = service.on_model](const QString& id) {
        model = id;
        if (told) {
            told(id);
        }
    };
    return service;
}

}  // namespace

std::optional<QStringList> _generate_names(const QString& method, const QString& custom_txt,
                                           const QStringList& raw_names,
                                           const QStringList& real_names, bool post_cross,
                                           bool post_scramble, const LogFn& log)
{
    return _generate_names(method, custom_txt, raw_names, real_names, post_cross, post_scramble,
                           log, AiServices{});
}

std::optional<QStringList> _generate_names(const QString& method, const QString& custom_txt,
                                           const QStringList& raw_names,
                                           const QStringList& real_names, bool post_cross,
                                           bool post_scramble, const LogFn& log,
                                           const AiServices& services)
{
    const RealNames real(raw_names, real_names);
    std::optional<FakeNamePool> pool;
    const std::function<FakeNamePool&()> pool_of = [&pool, &real]() -> FakeNamePool& {
        if (!pool) {
            pool.emplace(real);
        }
        return *pool;
    };
    // How a method that invents or remixes names draws one name again; none for the lists,
    // which are the DJ's own and used as written.
    std::function<QString(qsizetype)> redraw;
    const auto from_pool = [&pool_of](qsizetype) { return pool_of().next(); };

    const NameMethod* const chosen = name_method(method);
    NamesSource source{method, QString(), QString()};
    QStringList names;
    switch (chosen ? chosen->kind : NameMethodKind::unknown) {
        case NameMethodKind::unknown:
            break;
        case NameMethodKind::swap_rules:
            names = swap_rule_names(real_names, pool_of());
            redraw = from_pool;
            break;
        case NameMethodKind::ai: {
            const AiServiceId id = *ai_service_for_method(method);
            const AiServiceInfo& info = ai_service_info(id);
            const auto request = [&](const QStringList& sent) {
                switch (id) {
                    case AiServiceId::claude:
                        return call_claude(sent, logging_to(services.claude, log, source.model));
                    case AiServiceId::gemini:
                        return call_gemini(sent, logging_to(services.gemini, log, source.model));
                    case AiServiceId::openai:
                        break;
                }
                return call_openai_compatible(sent, logging_to(services.openai, log, source.model));
            };
            // Claude alone doubles names now and then.
            names =
                ai_names(info.name, info.key_name, request, services.no_fallback,
                         id == AiServiceId::claude, raw_names, real_names, log, pool_of, source);
            redraw = from_pool;
            break;
        }
        case NameMethodKind::shuffle_mix:
            names = shuffle_mix(raw_names);
            redraw = [mix = name_mixer(raw_names)](qsizetype) { return mix(); };
            break;
        case NameMethodKind::word_scramble:
            for (const QString& name : raw_names) {
                names.append(word_scramble_track(name));
            }
            redraw = [&raw_names](qsizetype i) { return word_scramble_track(raw_names[i]); };
            break;
        case NameMethodKind::shipped_list:
        case NameMethodKind::own_list: {
            const bool shipped = chosen->kind == NameMethodKind::shipped_list;
            const QString path = shipped ? resource_path(DEFAULT_LIST_FILE.toString()) : custom_txt;
            if (!QFileInfo::exists(path)) {
                const QString where = shipped ? default_list_places().join(u" or "_s) : path;
                log(QCoreApplication::translate("km::names", "txt not found: %1").arg(where),
                    LogTag::warn);
                return std::nullopt;
            }
            names = read_name_list(path);
            break;
        }
    }

    if (post_cross || post_scramble) {
        log(QCoreApplication::translate("km::names", "\napplying chaos boosters..."),
            LogTag::section);
        if (post_cross) {
            log(QCoreApplication::translate("km::names", "  🔀 cross-track mix"), LogTag::ok);
        }
        if (post_scramble) {
            log(QCoreApplication::translate("km::names", "  🎲 word scramble"), LogTag::ok);
        }
        names = apply_chaos(names, post_cross, post_scramble);
        // A booster remixes whatever it is given: a real name can come out of any list.
        redraw = from_pool;
    }
    if (redraw) {
        replace_real_names(names, real, redraw, pool_of);
    }
    // The lists were made safe as they were read; a name from anywhere else is made safe now.
    for (QString& name : names) {
        name = safe_name_text(name);
    }
    if (services.on_source) {
        services.on_source(source);
    }
    return names;
}

}  // namespace km::names
