/*
 * Holds one cleaned name against the rules for link names, showing the name when one is broken. An
 * empty name breaks none of them.
 */
#include "support/name_checks.h"

#include "support/fuzz_check.h"
#include "support/fuzz_text.h"

using namespace Qt::Literals::StringLiterals;

namespace km::fuzz {

void check_clean_name(const QString& name)
{
    for (const QChar c : u"/\\:*?\"<>|_"_s) {
        FUZZ_CHECK_SAYING(!name.contains(c), shown(name));
    }
    FUZZ_CHECK_SAYING(!name.contains(u"--"_s), shown(name));
    FUZZ_CHECK_SAYING(!name.contains(u"  "_s), shown(name));
    FUZZ_CHECK_SAYING(name == name.trimmed(), shown(name));
}

}  // namespace km::fuzz
