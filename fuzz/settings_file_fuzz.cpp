// The settings file: whatever bytes it holds, reading it never crashes or hangs; a file that
// cannot be read whole is never replaced, byte for byte; and a setting stored in a file that
// can be read reads back, with every other member and its place unchanged.

#include "base/error.h"
#include "services/api_key_store.h"
#include "support/fuzz_check.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace km;

// Never set: the setting is read from the file alone.
const QString VARIABLE = u"KESTRINE_MOCKUP_FUZZ_UNSET"_s;
const QString MEMBER = u"claude_model"_s;
const QString VALUE = u"fuzz-model \"quoted\" é"_s;

QByteArray read_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The members of a JSON object in order, but the stored one; nothing when it is no object.
std::optional<nlohmann::ordered_json> others(const std::string& text)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    json.erase(MEMBER.toStdString());
    return json;
}

bool is_blank(const QByteArray& bytes)
{
    return bytes.trimmed().isEmpty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The settings live in a folder of the fuzzer's own, never the user's.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qunsetenv(VARIABLE.toUtf8().constData());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QDir().mkpath(names::settings_dir());
    const QString path = names::settings_dir() + u"/config.json"_s;
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(bytes) == bytes.size());
    }
    const std::optional<QString> problem = names::settings_file_problem();
    const QString before = names::get_setting(VARIABLE, MEMBER);
    FUZZ_CHECK(!problem || before.isEmpty());

    bool stored = true;
    try {
        names::save_setting(MEMBER, VALUE);
    } catch (const Error&) {
        stored = false;
    }
    const QByteArray after = read_bytes(path);
    if (!stored) {
        // What could not be read whole stays exactly as it was.
        FUZZ_CHECK_SAYING(after == bytes, QString::fromUtf8(after.left(200)));
        FUZZ_CHECK(problem.has_value());
        return 0;
    }
    FUZZ_CHECK(!problem.has_value());
    FUZZ_CHECK(names::get_setting(VARIABLE, MEMBER) == VALUE);
    const std::optional<nlohmann::ordered_json> kept = others(after.toStdString());
    FUZZ_CHECK(kept.has_value());
    const std::optional<nlohmann::ordered_json> had =
        is_blank(bytes) ? std::optional(nlohmann::ordered_json::object())
                        : others(bytes.toStdString());
    FUZZ_CHECK(had.has_value());
    FUZZ_CHECK_SAYING(*kept == *had, QString::fromStdString(kept->dump().substr(0, 300)));
    return 0;
}
