// The records of links, the journals (written the same way) and the ledger, whatever their
// bytes: every line the tool could have written reads back exactly as it was written, a
// field's escapes make the round trip, and what cleanup would remove for a line is only ever a
// symbolic link under the volume root that leads exactly where the line says.

#include "jobs/link_ledger.h"
#include "jobs/link_record.h"
#include "jobs/mockup_links.h"
#include "support/fuzz_check.h"
#include "support/fuzz_text.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace km;

// A volume root of the fuzzer's own, at a place the seeds can name: a crate with an audio
// file, the tool's link to it, a link of the DJ's leading out of the root, and a folder.
const QString ROOT = u"/tmp/km-links-fuzz/Volumes"_s;
const QString CRATE = ROOT + u"/Drive/Crate"_s;

void lay_out_the_volume()
{
    QDir(u"/tmp/km-links-fuzz"_s).removeRecursively();
    QDir().mkpath(CRATE + u"/Folder.mp3"_s);
    QFile audio(CRATE + u"/a.mp3"_s);
    if (audio.open(QIODevice::WriteOnly)) {
        audio.write("ID3");
    }
    QFile::link(CRATE + u"/a.mp3"_s, CRATE + u"/Fake - Name.mp3"_s);
    QFile::link(u"/etc/hostname"_s, CRATE + u"/Alias.mp3"_s);
    QFile::link(u"a.mp3"_s, CRATE + u"/Relative.mp3"_s);
}

bool under_root(const QString& path)
{
    return QDir::cleanPath(path).startsWith(ROOT + u'/');
}

void check_decision(const jobs::RecordedLink& link)
{
    const jobs::LinkState state = jobs::link_state(link, ROOT);
    if (state.kind != jobs::LinkState::present) {
        return;
    }
    // Removed only when it is a link, under the root, in the folder of its target, leading
    // exactly where the line says.
    const QFileInfo place(link.path());
    FUZZ_CHECK_SAYING(place.isSymLink(), link.path());
    FUZZ_CHECK_SAYING(under_root(link.path()) && under_root(link.target), link.path());
    FUZZ_CHECK_SAYING(jobs::link_target_as_written(link.path()) == link.target, link.target);
    FUZZ_CHECK(QFileInfo(link.target).path() == QFileInfo(link.path()).path());
    FUZZ_CHECK(!jobs::untrusted_link(link, ROOT).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    lay_out_the_volume();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    // A record, or a journal: what it reads as is written again the same way.
    const jobs::RecordContent content = jobs::read_record_text(bytes);
    const jobs::RecordContent again = jobs::read_record_text(jobs::record_text(content));
    FUZZ_CHECK(again.history == content.history);
    FUZZ_CHECK(again.links == content.links);
    FUZZ_CHECK(again.damaged.size() == content.damaged.size());
    for (qsizetype i = 0; i < content.damaged.size() && i < again.damaged.size(); ++i) {
        FUZZ_CHECK(again.damaged[i].text == content.damaged[i].text);
    }
    for (const jobs::RecordedLink& link : content.links) {
        const jobs::RecordContent alone = jobs::read_record_text(jobs::record_text({link}));
        FUZZ_CHECK(alone.links == QList<jobs::RecordedLink>{link} && alone.damaged.isEmpty());
        check_decision(link);
    }

    // The ledger.
    const QList<jobs::LedgerEntry> entries = jobs::read_ledger_text(bytes);
    FUZZ_CHECK(jobs::read_ledger_text(jobs::ledger_text(entries)) == entries);
    for (const jobs::LedgerEntry& entry : entries) {
        check_decision(entry.link);
    }

    // A field's escapes, for any text.
    if (const std::optional<QString> text =
            fuzz::utf8_text(std::string(reinterpret_cast<const char*>(data), size))) {
        FUZZ_CHECK(jobs::unescaped_record_field(jobs::escaped_record_field(*text)) == *text);
    }
    return 0;
}
