// How a history playlist gets into the window (drop, browse), what the window reads from it,
// the estimate of the mockup's end, and the custom list file.

#include "ui/app.h"

#include "base/error.h"
#include "jobs/job_guard.h"
#include "names/track_name_cleaning.h"
#include "nml/end_estimate.h"
#include "nml/file_names.h"
#include "nml/history_tracks.h"
#include "nml/input_path.h"
#include "ui/drop_zone.h"
#include "ui/log_view.h"
#include "ui/name_editor.h"
#include "ui/theme.h"
#include "ui/track_count_control.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

// What the time row shows of a playlist without times.
const QString NO_TIME_START = u"↗—"_s;
const QString NO_TIME_END = u"↘—"_s;

QStringList dropped_files(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) {
            files.append(url.toLocalFile());
        }
    }
    return files;
}

// Of the local files in a drop, the first playlist, else the first file.
std::optional<QString> dropped_file(const QStringList& files)
{
    for (const QString& file : files) {
        if (nml::is_nml_path(file)) {
            return file;
        }
    }
    if (files.isEmpty()) {
        return std::nullopt;
    }
    return files.first();
}

}  // namespace

void App::_on_drop(const QMimeData& data)
{
    assert_window_thread();
    // A file manager hands over exact paths; only text needs its quoting undone.
    const QStringList files = dropped_files(data);
    if (const std::optional<QString> file = dropped_file(files)) {
        if (files.size() > 1) {
            _log(tr("%1 files dropped: took %2, one playlist at a time.")
                     .arg(files.size())
                     .arg(QFileInfo(*file).fileName()),
                 LogTag::warn);
        }
        _set_nml(*file);
    } else if (data.hasText()) {
        _set_nml(nml::dropped_text_path(data.text()));
    }
}

void App::_browse_nml()
{
    assert_window_thread();
    m_dialogs->choose_file(root, tr("Select NML history file"),
                           history_folder.value_or(QDir::homePath()),
                           {tr("NML files (*.nml)"), tr("All files (*)")},
                           [self = QPointer(this)](const QString& path) {
                               if (self) {
                                   self->_set_nml(path);
                               }
                           });
}

void App::_browse_txt()
{
    assert_window_thread();
    m_dialogs->choose_file(root, tr("Select fake names txt"), QString(),
                           {tr("Text files (*.txt)"), tr("All files (*)")},
                           [self = QPointer(this)](const QString& path) {
                               if (self) {
                                   self->custom_txt.set(path);
                               }
                           });
}

void App::_set_nml(const QString& path)
{
    assert_window_thread();
    if (!nml::is_nml_path(path)) {
        _log(tr("not an .nml file."), LogTag::warn);
        return;
    }
    if (const std::optional<QString> refusal = jobs::mockup_refusal(path)) {
        _log(*refusal, LogTag::warn);
        return;
    }
    // The editor's names were made for the playlist before: names a preview gave go, names
    // the DJ edited go only when the DJ says so, and No leaves everything as it was.
    const QString previous = nml_path.get();
    if (previous.isEmpty() || previous == path || editor_text->toPlainText().trimmed().isEmpty()) {
        load_playlist(path);
        return;
    }
    if (!names_were_edited()) {
        clear_editor_now();
        load_playlist(path);
        return;
    }
    m_dialogs->ask(root, tr("another playlist"),
                   tr("the names in the editor were made for “%1”.\n\nclear them?")
                       .arg(QFileInfo(previous).fileName()),
                   false, [self = QPointer(this), path, previous](Answer answer) {
                       if (!self) {
                           return;
                       }
                       if (answer == Answer::yes) {
                           self->clear_editor_now();
                           self->load_playlist(path);
                       } else {
                           self->_log(tr("nothing changed: “%1” and the names you edited stay.")
                                          .arg(QFileInfo(previous).fileName()));
                       }
                   });
}

void App::load_playlist(const QString& path)
{
    nml_path.set(path);
    const QString name = QFileInfo(path).fileName();
    drop_label->setText(u"📄  "_s + name);
    drop_zone->set_caption(drop_label->text());
    drop_label->setStyleSheet(label_style(TEXT, BG2));
    _log(tr("loaded: ") + name, LogTag::ok);
    _update_kestrine_button(path);

    // The date and nudges shown are this playlist's: without a date in its name the fields
    // are empty, and show what they are for.
    const session::DateFields date = session::date_in_name(path).value_or(session::DateFields());
    fake_year.set(date.year);
    fake_month.set(date.month);
    fake_day.set(date.day);
    start_nudge_m.set(u"0"_s);
    end_nudge_m.set(u"0"_s);

    QString content;
    try {
        content = nml::read_history_file(path);
    } catch (const Error&) {
        // Times and names of the playlist before would now mislead.
        _current_start_lbl->setText(NO_TIME_START);
        _end_est_lbl->setText(NO_TIME_END);
        stats = nml::PlaylistStats();
        _update_end_estimate();
        take_track_names({});
        return;
    }
    take_track_names(content);
    // This playlist's times alone: none of the one before stays on show.
    const nml::PlaylistReading reading = nml::read_playlist_stats(content, nml::PlaylistStats());
    stats = reading.stats;
    _current_start_lbl->setText(reading.first_start ? u"↗"_s + nml::clock_text(*reading.first_start)
                                                    : NO_TIME_START);
    if (stats._avg_duration == 0) {
        _end_est_lbl->setText(NO_TIME_END);
    }
    if (reading.entry_count) {
        _track_count_ctrl->set_current(*reading.entry_count);
    }
    _update_end_estimate();
}

void App::take_track_names(const QString& content)
{
    m_track_names.clear();
    m_clean_track_names.clear();
    for (const nml::TrackRecord& track :
         nml::get_history_tracks(content, std::numeric_limits<int>::max())) {
        m_track_names.append(track.track_name);
    }
    show_real_names();
}

// The names that the editor's lines will replace: the first tracks, as many as are wanted.
// Only those are cleaned, as a preview cleans them.
void App::show_real_names()
{
    const qsizetype shown = std::min<qsizetype>(track_count.get(), m_track_names.size());
    while (m_clean_track_names.size() < shown) {
        m_clean_track_names.append(
            names::sanitize_track_name(m_track_names[m_clean_track_names.size()]));
    }
    editor_text->set_real_names(m_clean_track_names.first(shown));
}

void App::_update_end_estimate()
{
    assert_window_thread();
    const std::optional<nml::EndEstimate> estimate =
        nml::end_estimate(stats, start_nudge_m.get(), end_nudge_m.get(), track_count.get());
    if (!estimate) {
        return;
    }
    _end_est_lbl->setText(estimate->end_label);
    _current_start_lbl->setText(estimate->start_label);
}

void App::_on_method_change()
{
    assert_window_thread();
    custom_row->setVisible(method.get() == names::CUSTOM_LIST_METHOD);
}

}  // namespace km::ui
