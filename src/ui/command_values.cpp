#include "ui/command_values.h"

#include "base/utf8_file.h"
#include "nml/file_names.h"
#include "ui/control_steps.h"

#include <QFileInfo>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

std::optional<QString> fake_prefix_for(const QString& nml_path, const QString& year,
                                       const QString& month, const QString& day)
{
    if (year.isEmpty() || month.isEmpty() || day.isEmpty()) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match =
        nml::stamp_time_part_pattern().match(QFileInfo(nml_path).fileName());
    const QString time_part = match.hasMatch() ? match.captured(1) : u"00h00m00s"_s;
    return u"history_%1y%2m%3d_%4"_s.arg(year, month, day, time_part);
}

int nudge_seconds(const QString& minutes)
{
    const std::optional<qint64> value = parse_whole_number(minutes);
    constexpr qint64 reach = std::numeric_limits<int>::max() / 60;
    if (!value || *value > reach || *value < -reach) {
        return 0;
    }
    return static_cast<int>(*value * 60);
}

std::optional<QStringList> editor_names_from(const QString& editor_text)
{
    if (editor_text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    return non_blank_lines(editor_text);
}

QString previous_mockup_question()
{
    return u"a previous mockup NML exists.\n"
           u"\n"
           u"clean up before generating?\n"
           u"\n"
           u"  Yes — remove old symlinks + delete mockup NML, then generate\n"
           u"  No — generate without cleaning up\n"
           u"  Cancel — abort"_s;
}

std::optional<QString> cleanup_question(qsizetype links, qsizetype mockup_files)
{
    QStringList parts;
    if (links > 0) {
        parts.append(u"%1 symlink(s) in music folders"_s.arg(links));
    }
    if (mockup_files > 0) {
        parts.append(u"%1 mockup NML/sidecar file(s) in History folder"_s.arg(mockup_files));
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return u"found: "_s + parts.join(u", "_s) + u".\nremove all?"_s;
}

}  // namespace km::ui
