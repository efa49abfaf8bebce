// Names from outside (a list file, the editor or --names, an AI service's answer): every name
// that comes out is safe text, one name on one line, and a mockup made from the names a
// method keeps is well-formed XML that shows no real name of the set.

#include "base/error.h"
#include "base/safe_text.h"
#include "jobs/mockup_check.h"
#include "names/ai_answer.h"
#include "names/editor_names.h"
#include "names/real_names.h"
#include "names/track_name_cleaning.h"
#include "nml/collection_rebuild.h"
#include "nml/xml_escape.h"
#include "support/fuzz_check.h"
#include "support/fuzz_text.h"

#include <QByteArray>

using namespace Qt::Literals::StringLiterals;

namespace {

using namespace km;

// A small history of three tracks, as Traktor writes one.
const QStringList REAL = {u"Halden Moor - Nocturne Drive"_s, u"Kessa & Lune - Don't Look Back"_s,
                          u"Ostra - Signal Fade"_s};

// Only the file name is escaped, as the fixed folders hold nothing that needs it. The result
// equals VOLUME, DIR and FILE of the LOCATION that history() writes for the same file, joined in
// that order, so the two must change together.
QString key_of(const QString& file)
{
    return u"Macintosh HD/:Users/:dj/:Music/:"_s + nml::xml_escape(file);
}

// Collection and playlist are both built from REAL in the same order, but their ENTRIES counts are
// written out as 3, so a change in the size of REAL needs them changed too.
QByteArray history()
{
    QString text = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
                   u"<NML VERSION=\"19\"><HEAD COMPANY=\"www.native-instruments.com\" "
                   u"PROGRAM=\"Traktor\"></HEAD>\n<MUSICFOLDERS></MUSICFOLDERS>\n"
                   u"<COLLECTION ENTRIES=\"3\">"_s;
    for (const QString& name : REAL) {
        // For the first name, section() gives the title "Nocturne Drive" and the artist "Halden
        // Moor". One arg() call fills all four places at once, so a percent sign in a name could
        // not be taken for a later placeholder.
        text += u"<ENTRY TITLE=\"%1\" ARTIST=\"%2\"><LOCATION DIR=\"/:Users/:dj/:Music/:\" "
                u"FILE=\"%3\" VOLUME=\"Macintosh HD\" VOLUMEID=\"Macintosh HD\"></LOCATION>\n"
                u"<ALBUM TITLE=\"Nightshift EP\"></ALBUM><INFO KEY=\"8m\" COMMENT=\"%4\"></INFO>\n"
                u"</ENTRY>\n"_s.arg(nml::xml_escape(name.section(u" - "_s, 1)),
                                    nml::xml_escape(name.section(u" - "_s, 0, 0)),
                                    nml::xml_escape(name + u".mp3"_s), nml::xml_escape(name));
    }
    text += u"</COLLECTION>\n<PLAYLISTS><NODE TYPE=\"FOLDER\" NAME=\"$ROOT\"><SUBNODES "
            u"COUNT=\"1\"><NODE TYPE=\"PLAYLIST\" NAME=\"HISTORY\"><PLAYLIST ENTRIES=\"3\" "
            u"TYPE=\"PROTOCOL\">"_s;
    for (qsizetype i = 0; i < REAL.size(); ++i) {
        // The start times run 3600, 3800, 4000, a step that matches DURATION.
        text += u"<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"%1\"></PRIMARYKEY>\n<EXTENDEDDATA "
                u"DECK=\"0\" DURATION=\"200.0\" STARTDATE=\"132645137\" STARTTIME=\"%2\">"
                u"</EXTENDEDDATA>\n</ENTRY>\n"_s.arg(key_of(REAL[i] + u".mp3"_s))
                    .arg(3600 + 200 * i);
    }
    text += u"</PLAYLIST>\n</NODE>\n</SUBNODES>\n</NODE>\n</PLAYLISTS>\n</NML>\n"_s;
    return text.toUtf8();
}

// An empty name passes when `usable` is false, which is how typed and AI names are checked; names
// from a list must be usable as well.
void check_safe(const QString& name, bool usable)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        // A whole pair is judged as one character and its low half skipped. A lone half stays in
        // `c` and fails the surrogate test below.
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        // Line feeds and tabs are in the control category, but U+FEFF, U+2028 and U+2029 are not,
        // so they are tested by value.
        FUZZ_CHECK_SAYING(QChar::category(c) != QChar::Other_Control && c != 0xFEFF &&
                              c != QChar::LineSeparator && c != QChar::ParagraphSeparator &&
                              !QChar::isSurrogate(c),
                          fuzz::shown(name));
    }
    FUZZ_CHECK_SAYING(name == name.trimmed(), fuzz::shown(name));
    if (usable) {
        FUZZ_CHECK_SAYING(is_usable_name(name), fuzz::shown(name));
    }
}

// The mockup of the history with these names, as the writer makes it but for the links.
QByteArray mockup_of(const QByteArray& real, const QStringList& fakes)
{
    QByteArray text = real;
    QList<nml::ShownEntry> shown;
    for (qsizetype i = 0; i < REAL.size(); ++i) {
        // Names are used in turn when there are fewer than three: two names give first, second,
        // first. `fakes` must not be empty, or the remainder would divide by zero. A slash cannot
        // stand in a file name, so the link gets a dash while the shown name keeps the slash.
        const QString link = QString(fakes[i % fakes.size()]).replace(u'/', u'-') + u".mp3"_s;
        const QByteArray old_key = key_of(REAL[i] + u".mp3"_s).toUtf8();
        const QByteArray new_key = key_of(link).toUtf8();
        text.replace("KEY=\"" + old_key + '"', "KEY=\"" + new_key + '"');
        shown.append({QByteArrayView(), new_key, fakes[i % fakes.size()]});
    }
    // The copies need the history's keys, which stay alive in `real`.
    QList<QByteArray> keys;
    for (const QString& name : REAL) {
        keys.append(key_of(name + u".mp3"_s).toUtf8());
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // This is a view of bytes that `keys` owns, so `keys` must outlive the call below.
        shown[i].history_key = keys[i];
    }
    return nml::with_collection_of(text, real, shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QString> text =
        fuzz::utf8_text(std::string(reinterpret_cast<const char*>(data), size));
    if (!text) {
        return 0;
    }
    QStringList from_outside = names::list_names_from(*text);
    for (const QString& name : from_outside) {
        check_safe(name, true);
    }
    // Typed names are only checked here; they do not join `from_outside` and so never reach the
    // mockup.
    if (const std::optional<QStringList> typed = names::editor_names_from(*text)) {
        for (const QString& name : *typed) {
            check_safe(name, false);
        }
    }
    // An answer may be refused with an Error. That is a valid outcome, and the run goes on with
    // the list names.
    try {
        for (const QString& name : names::parse_ai_response(*text)) {
            from_outside.append(safe_name_text(name));
            check_safe(from_outside.last(), false);
        }
    } catch (const Error&) {
    }

    // What a method keeps: usable names that show no real one.
    QStringList cleaned;
    for (const QString& name : REAL) {
        cleaned.append(names::sanitize_track_name(name));
    }
    const names::RealNames real(REAL, cleaned);
    QStringList kept;
    for (const QString& name : from_outside) {
        if (is_usable_name(name) && !real.shown_in(name)) {
            kept.append(name);
        }
    }
    // Nothing to build a mockup from, and mockup_of needs at least one name.
    if (kept.isEmpty()) {
        return 0;
    }
    // Built once and shared by later runs, since it depends on REAL alone and not on the input.
    static const QByteArray history_bytes = history();
    const QByteArray mockup = mockup_of(history_bytes, kept);
    const jobs::MockupCheck check =
        jobs::check_mockup(mockup, history_bytes, u"/nonexistent-volume-root"_s);
    FUZZ_CHECK_SAYING(check.ok(), check.problems.join(u"; "_s) + u" for "_s + fuzz::shown(*text));
    return 0;
}
