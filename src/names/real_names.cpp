#include "names/real_names.h"

#include "names/swap_tables.h"

using namespace Qt::Literals::StringLiterals;

namespace km::names {

namespace {

// A name as a reader of a set list would take it: the tags the tool itself adds, letter case
// and runs of blanks make no other name.
QString key_of(const QString& name)
{
    QString text = name.simplified();
    for (bool stripped = true; stripped;) {
        stripped = false;
        if (text.endsWith(u" (alt)"_s)) {
            text.chop(6);
            stripped = true;
        }
        for (const QStringView tag : FAKE_VERSION_TAGS) {
            if (text.endsWith(tag) && text.size() > tag.size() &&
                text[text.size() - tag.size() - 1] == u' ') {
                text.chop(tag.size() + 1);
                stripped = true;
            }
        }
    }
    return text.toCaseFolded();
}

}  // namespace

RealNames::RealNames(const QStringList& raw_names, const QStringList& cleaned_names)
{
    for (const QStringList* list : {&raw_names, &cleaned_names}) {
        for (const QString& name : *list) {
            const QString key = key_of(name);
            if (!key.isEmpty()) {
                m_keys.insert(key);
            }
        }
    }
}

bool RealNames::shown_in(const QString& fake) const
{
    return m_keys.contains(key_of(fake));
}

}  // namespace km::names
