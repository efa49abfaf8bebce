#pragma once

#include <QString>

namespace km::test {

/// The temporary folder that HOME points at while the tests run.
QString home_dir();

/// The temporary folder that KESTRINE_MOCKUP_VOLUME_ROOT points at while the tests run.
QString volume_dir();

/// The folder of the real Traktor files kept beside the project for reading, or an empty
/// text when it is absent (as on a user's machine): tests that need it skip then.
QString nml_samples_dir();

/// A file of tests/data: small histories laid out as Traktor writes them, made for the tests.
QString data_file(const QString& relative_path);

/// Writes a file with the given bytes, creating its folders; fails the test on error.
void write_file(const QString& path, const QByteArray& bytes);

}  // namespace km::test

namespace km::test {

/// Makes file permissions bind this thread while it lives, also when the tests run as the
/// superuser (as in containers and CI), by setting aside the capabilities that override
/// them. Tests of unreadable or read-only folders skip when `active()` is false.
class PermissionsBind {
public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

    bool active() const { return m_active; }

private:
    bool m_active = false;
    bool m_restore = false;
    unsigned m_saved_effective[2] = {0, 0};
};

}  // namespace km::test
