/*
 * Checks one mockup and reports the verdict in two forms, as lines through Terminal and as members
 * of its JSON result. The members start with "safe" false and only a passed check turns that
 * round, so an exception midway still leaves a usable answer.
 */
#include "cli/verify_command.h"

#include "base/error.h"
#include "base/utf8_file.h"
#include "jobs/mockup_check.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {

Ending run_verify(const VerifyCommand& command, const Terminal& terminal)
{
    const QString path = QFileInfo(command.mockup_path).absoluteFilePath();
    terminal.set_result(u"command"_s, u"verify"_s);
    terminal.set_result(u"mockup"_s, path);
    terminal.set_result(u"safe"_s, false);
    // Both ways of failing end here, so their streams and status agree. Quiet keeps standard
    // output empty.
    const auto fail = [&terminal](const QString& text) {
        const LogLine line{text, LogTag::warn};
        if (terminal.quiet()) {
            terminal.err(line);
        } else {
            terminal.out(line);
            terminal.also_err(line);
        }
        return Ending{failure};
    };
    try {
        const jobs::MockupCheck check = jobs::verify_mockup_file(path);
        if (!check.ok()) {
            // Set by hand, since the result would otherwise take the warning written below, one
            // text with all the problems joined.
            terminal.set_result(u"problems"_s, QJsonArray::fromStringList(check.problems));
            QString text = QCoreApplication::translate("km::cli", "✗ %1 is not safe to share:")
                               .arg(quoted_file_name(path));
            for (const QString& problem : check.problems) {
                text += u"\n  - "_s + problem;
            }
            return fail(text);
        }
        terminal.set_result(u"safe"_s, true);
        terminal.set_result(u"details"_s, check.details());
        terminal.log({QCoreApplication::translate("km::cli", "✓ safe to share: %1 — %2")
                          .arg(quoted_file_name(path), check.details()),
                      LogTag::ok},
                     Stream::out);
        return {success};
    } catch (const std::exception& error) {
        // No "problems" member is set on this path, so with json this warning becomes the entry.
        return fail(QCoreApplication::translate("km::cli", "Error: ") + error_text(error));
    }
}

}  // namespace km::cli
