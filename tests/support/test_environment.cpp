#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace km::test {

QString home_dir()
{
    return qEnvironmentVariable("HOME");
}

QString volume_dir()
{
    return qEnvironmentVariable("KESTRINE_MOCKUP_VOLUME_ROOT");
}

QString nml_samples_dir()
{
    const QString dir = QString::fromUtf8(KM_NML_SAMPLES_DIR);
    return QFileInfo(dir).isDir() ? dir : QString();
}

QString data_file(const QString& relative_path)
{
    return QDir(QString::fromUtf8(KM_TEST_DATA_DIR)).filePath(relative_path);
}

void write_file(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

#ifdef __linux__

namespace {

constexpr unsigned overriding_capabilities =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool get_capabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool set_capabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

PermissionsBind::PermissionsBind()
{
    if (geteuid() != 0) {
        m_active = true;
        return;
    }
    __user_cap_data_struct data[2] = {};
    if (!get_capabilities(data)) {
        return;
    }
    m_saved_effective[0] = data[0].effective;
    m_saved_effective[1] = data[1].effective;
    data[0].effective &= ~overriding_capabilities;
    m_active = m_restore = set_capabilities(data);
}

PermissionsBind::~PermissionsBind()
{
    if (!m_restore) {
        return;
    }
    __user_cap_data_struct data[2] = {};
    if (get_capabilities(data)) {
        data[0].effective = m_saved_effective[0];
        data[1].effective = m_saved_effective[1];
        set_capabilities(data);
    }
}

#else

PermissionsBind::PermissionsBind() : m_active(geteuid() != 0) {}
PermissionsBind::~PermissionsBind() = default;

#endif

}  // namespace km::test
