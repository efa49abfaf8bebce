#include "jobs/link_names.h"

#include "base/code_points.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace km::jobs {

QString link_extension(const QString& real_path)
{
    const QString component = real_path.sliced(real_path.lastIndexOf(u'/') + 1);
    qsizetype leading_dots = 0;
    while (leading_dots < component.size() && component[leading_dots] == u'.') {
        ++leading_dots;
    }
    qsizetype dot = component.lastIndexOf(u'.');
    if (dot <= leading_dots) {
        return u".mp3"_s;
    }
    constexpr QStringView stem = u".stem";
    const QStringView before = QStringView(component).first(dot);
    if (before.size() - stem.size() > leading_dots && before.endsWith(stem, Qt::CaseInsensitive)) {
        dot -= stem.size();
    }
    return component.sliced(dot).toLower();
}

QString link_file_name(const QString& base, int number, const QString& extension)
{
    const QString ending = (number >= 2 ? u" (%1)"_s.arg(number) : QString()) + extension;
    // No character takes more than three bytes per UTF-16 unit: most names fit at a glance.
    if (3 * (base.size() + ending.size()) <= MAX_FILE_NAME_BYTES) {
        return base + ending;
    }
    const qsizetype room = MAX_FILE_NAME_BYTES - ending.toUtf8().size();
    if (base.toUtf8().size() <= room) {
        return base + ending;
    }
    // Whole code points only, so the name stays valid text; a blank left at the cut would
    // stand before the number or the dot.
    QString cut;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < base.size();) {
        const char32_t c = next_code_point(base, i);
        const qsizetype size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + size > room) {
            break;
        }
        append_code_point(cut, c);
        bytes += size;
    }
    return cut.trimmed() + ending;
}

QString folded_file_name(QStringView name)
{
    const bool ascii =
        std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        return name.toString().toLower();
    }
    return name.toString().normalized(QString::NormalizationForm_D).toCaseFolded();
}

}  // namespace km::jobs
