#include "support/sandbox.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace km::test {

Sandbox::Sandbox()
{
    if (!m_dir.isValid()) {
        return;
    }
    const QString home = QDir(m_dir.path()).filePath(u"home"_s);
    const QString volumes = QDir(m_dir.path()).filePath(u"Volumes"_s);
    if (!QDir().mkpath(home) || !QDir().mkpath(volumes)) {
        return;
    }
    qputenv("HOME", home.toUtf8());
    qputenv("KESTRINE_MOCKUP_VOLUME_ROOT", volumes.toUtf8());
    // No key or AI setting of the user's: a test sets what it needs.
    for (const char* setting :
         {"XDG_CONFIG_HOME", "ANTHROPIC_API_KEY", "GEMINI_API_KEY", "OPENAI_API_KEY",
          "KESTRINE_MOCKUP_CLAUDE_MODEL", "KESTRINE_MOCKUP_GEMINI_MODEL",
          "KESTRINE_MOCKUP_OPENAI_MODEL", "KESTRINE_MOCKUP_OPENAI_BASE_URL"}) {
        qunsetenv(setting);
    }
    for (const char* proxy : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                              "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        qunsetenv(proxy);
    }
    // English, whatever the machine's language: the tests read the English texts, and a test
    // of another language asks for it.
    for (const char* language : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG"}) {
        qunsetenv(language);
    }
    m_ready = true;
}

}  // namespace km::test
