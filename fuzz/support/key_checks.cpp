/*
 * Resolves a key through the nml functions and compares the path with folders worked out here from
 * the key's own text. Keys that key_stays_on_volume refuses get the root check alone.
 */
#include "support/key_checks.h"

#include "nml/history_tracks.h"
#include "nml/xml_escape.h"
#include "support/fuzz_check.h"
#include "support/fuzz_text.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace km::fuzz {

void check_key_path(const QString& key)
{
    const QString root = nml::volume_root();
    const QString path = nml::key_to_real_path(key);
    FUZZ_CHECK_SAYING(path.startsWith(root + u'/'), shown(key));
    if (!nml::key_stays_on_volume(key)) {
        return;
    }
    // The volume is the key's text before its first "/:", decoded and otherwise as written.
    const qsizetype separator = key.indexOf(u"/:"_s);
    // A key without "/:" counts as a volume name from end to end.
    const QString volume = nml::xml_unescape(separator < 0 ? key : key.first(separator));
    FUZZ_CHECK_SAYING(!volume.isEmpty() && !volume.contains(u'/'), shown(key));
    const QString volume_folder = root + u'/' + volume;
    const QString resolved = QDir::cleanPath(path);
    // The added slash keeps a neighbour such as "Disk2" from passing as a folder inside "Disk".
    FUZZ_CHECK_SAYING(resolved == volume_folder || resolved.startsWith(volume_folder + u'/'),
                      shown(key) + u"\nresolves to "_s + shown(resolved));
}

}  // namespace km::fuzz
