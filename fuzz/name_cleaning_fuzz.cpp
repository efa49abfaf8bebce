// Name cleaning: any name, as a key, a list file or an AI answer brings it, is cleaned into
// a name that can stand as a file name, and the linear removal of featuring tags does
// exactly what replacing the pattern's matches does.

#include "base/text_rules.h"
#include "names/track_name_cleaning.h"
#include "support/fuzz_check.h"
#include "support/fuzz_text.h"
#include "support/name_checks.h"

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace km;
    const std::optional<QString> name =
        fuzz::utf8_text(std::string(reinterpret_cast<const char*>(data), size));
    if (!name) {
        return 0;
    }
    fuzz::check_clean_name(names::sanitize_track_name(*name));

    const QString linear = names::remove_feat_tags(*name);
    const QString by_pattern = replace_literal(*name, names::feat_pattern(), QString());
    FUZZ_CHECK_SAYING(linear == by_pattern, fuzz::shown(*name) + u"\nlinear:  "_s +
                                                fuzz::shown(linear) + u"\npattern: "_s +
                                                fuzz::shown(by_pattern));
    return 0;
}
