#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace km::test {

/// Sets an environment variable (or unsets it, given nothing) while it lives, then puts back
/// what was there before.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<QByteArray>& value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name)) {
            m_saved = qgetenv(name);
        }
        set(value);
    }
    ~ScopedEnv() { set(m_saved); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const std::optional<QByteArray>& value)
    {
        if (value) {
            qputenv(m_name, *value);
        } else {
            qunsetenv(m_name);
        }
    }

    const char* m_name;
    std::optional<QByteArray> m_saved;
};

}  // namespace km::test
