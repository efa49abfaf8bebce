#pragma once

#include "support/scoped_env.h"
#include "volume_fixture.h"

#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace km::test {

/// A volume fixture with two more drives: the computer's own, which holds HOME and which a
/// volume under the volume root leads to (as /Volumes/Macintosh HD leads to / on a Mac), and
/// a USB drive under the root whose refusal of links the link seam plays.
class HomeDriveFixture : public VolumeFixture {
protected:
    HomeDriveFixture();
    ~HomeDriveFixture() override;

    QString home() const;
    QString music() const { return home() + QStringLiteral("/Music"); }
    /// The tool's folder of links, as it is in HOME.
    QString links_folder() const { return music() + QStringLiteral("/kestrine-mockup links"); }
    /// The name under the volume root that leads to the computer's drive.
    QString home_volume() const;
    /// The link under the volume root that leads to the computer's drive.
    QString home_volume_path() const;
    /// The USB drive's name, and its folder under the volume root.
    QString usb() const;
    QString usb_path() const;

    /// Creates an audio file on the USB drive ("Crate/a.mp3") and returns its key.
    QString add_usb_audio(const QString& relative_path);
    /// How the entries of the mockup of `history` name its folder of links.
    QString home_key(const QString& history) const;

    /// Every link below the home folder, and on the USB drive, by path.
    QSet<QString> home_links() const;
    QSet<QString> usb_links() const;

    /// Makes link creation on the USB drive fail with the error of this name while it lives.
    std::unique_ptr<ScopedEnv> refuse_links_on_usb(const QString& error = QStringLiteral("ENOSYS"));

private:
    QString m_id;
    QTemporaryDir m_disk;
    ScopedEnv m_home_env;
};

}  // namespace km::test
