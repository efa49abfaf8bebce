#pragma once

#include "base/job_result.h"
#include "base/progress.h"
#include "jobs/cleanup.h"
#include "jobs/link_ledger.h"
#include "nml/playlist_stats.h"
#include "services/ai_settings.h"
#include "session/cleanup_flow.h"
#include "session/defaults.h"
#include "ui/dialogs.h"
#include "ui/host_seams.h"
#include "ui/var.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

class QBoxLayout;
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QMimeData;
class QProgressBar;
class QPushButton;
class QSplitter;
class QWidget;

namespace km::ui {

class ClickFrame;
class ControlsScroll;
class DropZone;
class LogView;
class NameEditor;
class NudgeControl;
class RoundedButton;
class TickCheckBox;
class TrackCountControl;

/// Files dropped on the drop zone arrive through Qt's own drag and drop, on every platform.
inline constexpr bool HAS_DND = true;

/// The controller of the one window. It owns the window's variables, the two queues that
/// jobs talk back through, the running state and what it knows of the chosen playlist;
/// builds the layout into `root`; starts preview and generate jobs on worker threads with
/// plain values copied here; runs the cleanup itself; and polls the queues every 80 ms.
/// Everything here runs on the window's thread; only the queues are shared with jobs, and
/// they stay alive as long as a job holds them, also after the window is gone.
class App : public QObject {
    Q_OBJECT
public:
    /// Sets up the state, titles `root` and builds the layout into it, ending with the first
    /// poll. `dialogs` asks the questions (the real boxes when empty); `host` reaches the
    /// system.
    explicit App(QWidget* root, std::unique_ptr<Dialogs> dialogs = {}, HostSeams host = {});
    ~App() override;

    /// How many jobs and probes have started on workers and not yet returned. Any thread.
    int jobs_alive() const { return m_jobs_alive->load(); }

    /// Takes and shows what jobs and probes have put in the queues; the window's timer runs
    /// it every 80 ms. Tests and benchmarks, which drive the clock and the jobs themselves,
    /// call it in place of the timer.
    void _poll_queue();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The layout, the AI services window, and what the window asks the host once shown.
    void _build_main_ui();
    void _show_api_settings();
    /// Asks, each on a worker, whether Lexicon runs and for the header's icon; the poll shows
    /// the answers. Runs once the window has painted for the first time; later calls do
    /// nothing.
    void _probe_host();

    // The three commands, the running state, the editor, the poll and the log.
    void _run_preview();
    void _run_generate();
    void _run_cleanup();
    /// Shows whether a job runs. `starter`, the button of the job that starts, gets the focus
    /// once it is over.
    void _set_running(bool state, QWidget* starter = nullptr);
    void _stop_job();
    std::optional<QStringList> _get_editor_names() const;
    void _clear_editor();
    void _log(const QString& text, LogTag tag = LogTag::normal);
    void _clear_log();
    void _update_kestrine_button(const QString& nml_path);

    // Choosing the playlist and the custom list, and the time row.
    void _on_drop(const QMimeData& data);
    void _browse_nml();
    void _browse_txt();
    void _set_nml(const QString& path);
    void _update_end_estimate();
    void _on_method_change();

    QWidget* const root;

    // The window's variables.
    StringVar nml_path;
    StringVar method{session::default_method()};
    StringVar custom_txt;
    IntVar track_count{nml::DEFAULT_TRACKS};
    BoolVar post_cross{false};
    BoolVar post_scramble{false};
    BoolVar links_in_one_folder{false};  ///< kept in the settings file
    StringVar fake_year;
    StringVar fake_month;
    StringVar fake_day;
    StringVar start_nudge_m{QStringLiteral("0")};
    StringVar end_nudge_m{QStringLiteral("0")};

    const std::shared_ptr<LogQueue> log_q = std::make_shared<LogQueue>();
    const std::shared_ptr<DoneQueue> done_q = std::make_shared<DoneQueue>();
    bool running = false;
    std::optional<QString> history_folder;
    nml::PlaylistStats stats;

    // Widgets that the commands change after the build (owned by `root`).
    ControlsScroll* controls_scroll = nullptr;  ///< every control above the panes
    QLabel* header_icon_lbl = nullptr;          ///< none without an icon file; hidden if unreadable
    RoundedButton* api_btn = nullptr;
    ClickFrame* font_tip = nullptr;  ///< none when the window's font is installed
    QLabel* font_tip_lbl = nullptr;
    QFrame* lexicon_banner = nullptr;
    QLabel* lexicon_lbl = nullptr;
    DropZone* drop_zone = nullptr;
    QLabel* drop_label = nullptr;
    RoundedButton* browse_btn = nullptr;
    QLabel* path_lbl = nullptr;
    QLineEdit* year_entry = nullptr;
    QLineEdit* month_entry = nullptr;
    QLineEdit* day_entry = nullptr;
    NudgeControl* start_nudge_ctrl = nullptr;
    NudgeControl* end_nudge_ctrl = nullptr;
    QLabel* _current_start_lbl = nullptr;
    QLabel* _end_est_lbl = nullptr;
    TrackCountControl* _track_count_ctrl = nullptr;
    QButtonGroup* method_buttons = nullptr;
    QWidget* custom_row = nullptr;
    QLineEdit* custom_entry = nullptr;
    RoundedButton* custom_browse_btn = nullptr;
    TickCheckBox* cross_check = nullptr;
    TickCheckBox* scramble_check = nullptr;
    TickCheckBox* one_folder_check = nullptr;
    RoundedButton* preview_btn = nullptr;
    RoundedButton* gen_btn = nullptr;
    RoundedButton* clean_btn = nullptr;
    QWidget* _kestrine_row = nullptr;
    QSplitter* _pane = nullptr;
    QFrame* editor_frame = nullptr;
    NameEditor* editor_text = nullptr;
    QPushButton* clear_btn = nullptr;
    QFrame* _log_frame = nullptr;
    QProgressBar* busy_bar = nullptr;   ///< shown while a job runs
    RoundedButton* stop_btn = nullptr;  ///< shown while a job runs
    LogView* log_text = nullptr;

    void assert_window_thread() const;

    void build_header(QBoxLayout* column);
    void build_font_tip(QBoxLayout* column, int index);
    void build_lexicon_banner(QBoxLayout* column);
    void build_drop_zone(QBoxLayout* column);
    void build_time_row(QBoxLayout* column);
    void build_method_list(QBoxLayout* column);
    void build_boosters(QBoxLayout* column);
    void build_actions(QBoxLayout* column);
    void build_panes(QBoxLayout* column);
    void build_log_heading(QBoxLayout* log);
    void build_keyboard();
    void chain_tab_order();

    bool has_playlist() const;
    bool choices_are_complete();
    void start_preview();
    void continue_generate(Answer answer);
    void start_generate(bool clean_first = false);
    void start_job(std::function<void(LogQueue&, DoneQueue&)> job);
    void run_on_worker(std::function<void()> work);
    void take_probe_answers();
    void follow_screen_ratio(QLabel* label, const QImage& picture);
    void show_lexicon_state(bool open);
    void take_result(const JobResult& result);
    bool may_close();
    void take_track_names(const QString& content);
    void load_playlist(const QString& path);
    void show_real_names();
    void count_waiting_seconds(const QList<LogLine>& arrived);
    void show_editor_names(const QStringList& names);
    void clear_editor_now();
    bool names_were_edited() const;
    /// `stoppable`: the stop button shows, and the step is given the stop.
    void start_cleanup_step(std::function<void(std::stop_token)> step, bool stoppable = false);
    /// Shows in the log's last line how far a cleanup's removal has come.
    void show_cleanup_progress();
    void take_cleanup_answers();
    /// Closes the window when that was asked while a job ran; true when it did.
    bool close_if_asked();

    /// The header's picture as read, and made into the icon.
    struct HeaderPicture {
        QImage picture;
        QImage icon;
    };

    /// The log's last line while a job waits for an AI service, counted up in place.
    struct WaitingLine {
        QString text;
        qint64 since_ms = 0;
        qint64 shown_seconds = 0;
    };

    std::unique_ptr<Dialogs> m_dialogs;
    HostSeams m_host;
    QTimer m_poll_timer;
    std::stop_source m_stop;          ///< of the running job, or of the last one
    QStringList m_track_names;        ///< of the chosen playlist, in order, as read
    QStringList m_clean_track_names;  ///< the first of them, cleaned as the log shows them
    std::optional<WaitingLine> m_waiting;
    bool m_host_probed = false;
    /// The action button that had the focus when the running job started.
    QPointer<QWidget> m_focus_before_job;
    /// The names the editor was last given by a preview, to tell edited names from them.
    QString m_previewed_names;
    /// Whether the window was asked to close while a job ran.
    enum class Closing { no, when_stopped, now };
    Closing m_closing = Closing::no;
    // The host's answers, worked out on workers, taken by the poll.
    const std::shared_ptr<ThreadSafeQueue<bool>> m_lexicon_answer =
        std::make_shared<ThreadSafeQueue<bool>>();
    const std::shared_ptr<ThreadSafeQueue<HeaderPicture>> m_picture_answer =
        std::make_shared<ThreadSafeQueue<HeaderPicture>>();
    const std::shared_ptr<std::atomic<int>> m_jobs_alive = std::make_shared<std::atomic<int>>(0);
    using CleanupFound = session::CleanupFindings;
    // What the cleanup's workers found and removed, taken by the poll.
    const std::shared_ptr<ThreadSafeQueue<CleanupFound>> m_cleanup_found =
        std::make_shared<ThreadSafeQueue<CleanupFound>>();
    struct CleanupDone {
        bool had_links = false;
        jobs::CleanupOutcome outcome;
        CleanupFound rest;  ///< what is still to be asked about
    };
    void ask_cleanup(CleanupFound found);
    /// How far the cleanup's removal has come, counted by its worker.
    const std::shared_ptr<Progress> m_cleanup_progress = std::make_shared<Progress>();
    /// Whether the log's last line is the removal's count, to be counted on in place.
    bool m_progress_line_shown = false;
    const std::shared_ptr<ThreadSafeQueue<CleanupDone>> m_cleanup_done =
        std::make_shared<ThreadSafeQueue<CleanupDone>>();
    /// The models picked for a retired default, kept for the program's run and shared with
    /// the jobs and the AI services window.
    const std::shared_ptr<names::ModelPicks> m_model_picks = std::make_shared<names::ModelPicks>();
};

}  // namespace km::ui
