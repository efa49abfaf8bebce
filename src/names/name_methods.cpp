/*
 * Keeps one table of the fake-name methods, from which the lookup by id and both id lists are
 * read, so a new row reaches them all without further changes. The table holds untranslated
 * captions, and shown_label() translates one each time it is asked.
 */
#include "names/name_methods.h"

#include "services/ai_settings.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace km::names {

const QList<NameMethod>& name_methods()
{
    using enum NameMethodKind;
    // Built once, on the first call, which C++ makes safe between threads. QT_TRANSLATE_NOOP only
    // marks a caption for the translation tools and leaves its text as it is, so the table does
    // not depend on the language at that moment.
    static const QList<NameMethod> methods{
        {ai_service_info(AiServiceId::claude).method, ai,
         QString::fromUtf8(QT_TRANSLATE_NOOP("km::names", "Claude API  (recommended)")),
         u"Anthropic's Claude (ANTHROPIC_API_KEY)"_s},
        {ai_service_info(AiServiceId::gemini).method, ai,
         QString::fromUtf8(QT_TRANSLATE_NOOP("km::names", "Gemini API")),
         u"Google's Gemini (GEMINI_API_KEY)"_s},
        {ai_service_info(AiServiceId::openai).method, ai,
         QString::fromUtf8(QT_TRANSLATE_NOOP("km::names", "Local or OpenAI-compatible model")),
         u"a local or OpenAI-compatible model server"_s},
        {u"auto"_s, swap_rules,
         QString::fromUtf8(QT_TRANSLATE_NOOP("km::names", "auto-generate  (swap rules)")),
         u"swap rules, with the shipped list for the rest"_s},
        {u"shuffle_mix"_s, shuffle_mix,
         QString::fromUtf8(QT_TRANSLATE_NOOP("km::names", "remix names from this tracklist")),
         u"the set's own artists and titles remixed"_s},
        {u"word_scramble"_s, word_scramble,
         QString::fromUtf8(QT_TRANSLATE_NOOP("km::names", "🎲  scramble words within each track")),
         u"the words of each name scrambled"_s},
        {u"txt_default"_s, shipped_list, u"mockup-fake-names.txt"_s,
         u"the shipped list, mockup-fake-names.txt"_s},
        {u"txt_custom"_s, own_list,
         QString::fromUtf8(QT_TRANSLATE_NOOP("km::names", "custom .txt file…")),
         u"your own list file, given with --list"_s},
    };
    return methods;
}

QString shown_label(const NameMethod& method)
{
    // The context and the caption's bytes must match those marked in the table, or no translation
    // is found and the caption is shown as written there.
    return QCoreApplication::translate("km::names", method.label.toUtf8().constData());
}

// The match is exact, case included: "auto" finds its row, "Auto" gives null. The pointer leads
// into the static table, so callers must not delete it.
const NameMethod* name_method(const QString& id)
{
    for (const NameMethod& method : name_methods()) {
        if (method.id == id) {
            return &method;
        }
    }
    return nullptr;
}

QStringList name_method_ids()
{
    QStringList ids;
    for (const NameMethod& method : name_methods()) {
        ids.append(method.id);
    }
    return ids;
}

QStringList ai_method_ids()
{
    QStringList ids;
    for (const NameMethod& method : name_methods()) {
        // Chosen by kind rather than by id, so the order and the members follow the table.
        if (method.kind == NameMethodKind::ai) {
            ids.append(method.id);
        }
    }
    return ids;
}

}  // namespace km::names
