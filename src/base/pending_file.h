#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace km {

/// What a file written whole does about a symbolic link standing at its place.
enum class AtLink {
    follow,  ///< write the file the link leads to, and keep the link (settings kept in a
             ///< dotfiles folder, say)
    refuse,  ///< refuse in words: a file the tool makes never overwrites what a link leads to
};

/// Who may read a file written whole.
enum class FileAccess {
    usual,       ///< a new file as the umask allows, a replaced one keeps its permissions
    owner_only,  ///< 0600 from its first moment, whatever it replaces (keys, say)
};

/// Throws km::Error, in the words PendingFile uses, when a symbolic link stands at `path`.
void refuse_link_at(const QString& path);

/// A file written whole into a temporary file beside its place and flushed to the disk, which
/// takes the place in one step on commit(). Until then, and when dropped without commit, the
/// old file stays exactly as it was and nothing is left beside it. A new file gets the
/// permissions the process's umask allows and a file replaced keeps its own, unless `access`
/// is owner_only. Several can be
/// prepared and then committed one after the other, so that a group of files only changes
/// once all of them could be written. One thread at a time; any thread.
class PendingFile {
public:
    /// Writes the content that `fill` gives to the device it is handed (`fill` may throw).
    /// Throws km::Error naming the file and saying why ("the disk is full") when it cannot
    /// be written, or when a link stands at the place and `at_link` is refuse.
    PendingFile(const QString& path, const std::function<void(QIODevice&)>& fill, AtLink at_link,
                FileAccess access = FileAccess::usual);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    /// Puts the file in its place. Throws km::Error naming the file when it cannot (the old
    /// file then stays), or when a link has come to stand there meanwhile and links are
    /// refused.
    void commit();

private:
    QString m_path;       ///< where the file goes, a link followed when asked
    QString m_temporary;  ///< the file written, until it takes its place
    AtLink m_at_link;
};

}  // namespace km
