#pragma once

#include <QString>

namespace km::test {

/// A tiny file system of its own (tmpfs) mounted over a folder while this object lives, so
/// that a test meets a full disk for real. Mounting needs the superuser (as in CI); where it
/// is not allowed, `mounted()` is false and the test should skip.
class SmallDisk {
public:
    /// Mounts a file system of `bytes` over `folder`, creating the folder when needed.
    SmallDisk(const QString& folder, qint64 bytes = 64 * 1024);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }

    /// Writes a file of its own on the disk until not one byte more fits.
    void fill() const;

private:
    QString m_folder;
    bool m_mounted = false;
};

}  // namespace km::test
