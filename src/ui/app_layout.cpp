// The window's layout, top to bottom: header, font tip, Lexicon banner, drop zone, path,
// time row, method list, boosters, actions, open-button row, and the editor and log panes.

#include "base/error.h"
#include "jobs/home_links.h"
#include "names/name_methods.h"
#include "services/api_key_store.h"
#include "ui/ai_services_dialog.h"
#include "ui/app.h"
#include "ui/click_frame.h"
#include "ui/controls_scroll.h"
#include "ui/drop_zone.h"
#include "ui/elided_label.h"
#include "ui/header_icon.h"
#include "ui/layout_helpers.h"
#include "ui/log_view.h"
#include "ui/name_editor.h"
#include "ui/nudge_control.h"
#include "ui/theme.h"
#include "ui/tick_check_box.h"
#include "ui/track_count_control.h"
#include "ui/window_button.h"
#include "ui/window_geometry.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

namespace {

const QString& font_page()
{
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid. The click handler and the shown text both take the address from here, so the
    // tip opens the page that it names.
    static const QString address = u"https://fonts.google.com/specimen/Didact+Gothic"_s;
    return address;
}

// A radio or check button's caption as Qt shows it: "&" is otherwise a mnemonic marker.
QString caption(const QString& text)
{
    // QString::replace changes its string in place, so it works on a copy of the caption. "artists
    // & titles" becomes "artists && titles", which Qt shows with one "&" and without making the
    // next character a shortcut.
    return QString(text).replace(u'&', u"&&"_s);
}

// The method and booster buttons: TEXT on BG, ACCENT under the pointer and with the focus,
// and a dark indicator whose mark shows in ACCENT (the tick is TickCheckBox's).
QString choice_style()
{
    // The radio indicator's radius is half its outer size: 12px plus a 1px border on each side is
    // 14px, and 7px makes it a circle. The checked mark is a gradient: ACCENT out to half the
    // radius, a short blend up to 0.6 that smooths its edge, and the background beyond. Colours go
    // in by place, so the order of the arguments must match %1 to %4.
    return u"QRadioButton, QCheckBox { color: %1; background-color: %2; spacing: 7px; "
           u"outline: none; }"
           u"QRadioButton:hover, QCheckBox:hover { color: %3; }"
           u"QRadioButton::indicator, QCheckBox::indicator { width: 12px; height: 12px; "
           u"border: 1px solid %4; background-color: %2; }"
           u"QRadioButton::indicator { border-radius: 7px; }"
           u"QCheckBox::indicator { border-radius: 3px; }"
           u"QRadioButton:focus, QCheckBox:focus { color: %3; }"
           u"QRadioButton::indicator:hover, QCheckBox::indicator:hover, "
           u"QRadioButton::indicator:focus, QCheckBox::indicator:focus { border-color: %3; }"
           u"QRadioButton::indicator:checked { background-color: qradialgradient(cx: 0.5, "
           u"cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 %3, stop: 0.5 %3, stop: 0.6 %2, "
           u"stop: 1 %2); }"_s.arg(TEXT, BG, ACCENT, EDGE);
}

// The look of a date entry: flat, with a faint border while it is empty so that it shows
// where to type (the same border, unseen, when it holds a date, so nothing moves), and
// selected text readable in the entry's own colour.
void style_date_entry(QLineEdit* entry)
{
    // The colour is chosen from the text as it is at this moment, and a style sheet does not
    // follow later changes. Whoever changes an entry between empty and filled has to call this
    // again, as date_entry does.
    const QString border = entry->text().isEmpty() ? BG3 : BG;
    entry->setStyleSheet(
        u"QLineEdit { color: %1; background-color: %2; border: 1px solid %4; border-radius: 2px; "
        u"padding: 0px; selection-background-color: %3; selection-color: %1; }"_s.arg(ACCENT, BG,
                                                                                      BG3, border));
}

// An entry of the time row: ACCENT on BG, flat, centred, `chars` digits wide.
QLineEdit* date_entry(QWidget* parent, StringVar& var, int chars)
{
    // The entry and the variable are tied both ways: typing writes var, and a write to var from
    // elsewhere, such as load_playlist setting the date, reaches the entry. The slots hold var by
    // reference, so it has to be a lasting variable, not a local one.
    auto* entry = new QLineEdit(var.get(), parent);
    entry->setFont(make_font(FONT_MONO, 10));
    entry->setFrame(false);
    entry->setAlignment(Qt::AlignCenter);
    entry->setTextMargins(0, 0, 0, 0);
    entry->setAttribute(Qt::WA_MacShowFocusRect, false);
    style_date_entry(entry);
    // Setting a style sheet makes Qt work out the widget's style again, so it is done only when
    // the entry turns empty or stops being empty. Going from "2024" to "202" leaves the style
    // alone; deleting the last digit flips the property and brings the visible border back.
    QObject::connect(entry, &QLineEdit::textChanged, entry, [entry](const QString& text) {
        if (text.isEmpty() != entry->property("shown_empty").toBool()) {
            entry->setProperty("shown_empty", text.isEmpty());
            style_date_entry(entry);
        }
    });
    // Records the state that the first style_date_entry call drew. Without it the unset property
    // would read as false, and an entry that starts empty would be styled a second time by a
    // change that leaves it empty.
    entry->setProperty("shown_empty", entry->text().isEmpty());
    // Room for the text, QLineEdit's own side margins, the border and the insertion cursor.
    entry->setFixedWidth(char_width(entry->font(), chars) + 7);
    // textEdited comes from the user's typing and not from setText, so text that var puts into the
    // entry is not written back to var.
    QObject::connect(entry, &QLineEdit::textEdited, &var,
                     [&var](const QString& text) { var.set(text); });
    // Typing also comes back through here, by way of var. The comparison stops it, because setText
    // would move the cursor to the end while the user is editing in the middle of the text.
    QObject::connect(&var, &VarSignals::written, entry, [entry, &var] {
        if (entry->text() != var.get()) {
            entry->setText(var.get());
        }
    });
    return entry;
}

void add_centred(QBoxLayout* row, QWidget* widget, Margins margins = {})
{
    add_spaced(row, widget, margins, Qt::AlignVCenter);
}

}  // namespace

// Builds the window once, on the window thread. The order matters beyond looks: each build step
// fills members that later ones use, and build_keyboard needs the buttons, entries and panes of
// all the steps before it. The controls go into a column of their own that can scroll, while the
// actions and the panes are added to the window's column directly.
void App::_build_main_ui()
{
    assert_window_thread();
    // Either lookup can give null when no screen is known, so the height falls back to 980 and the
    // window still gets a size.
    QScreen* screen = root->screen() ? root->screen() : QGuiApplication::primaryScreen();
    const int available_height = screen ? screen->availableGeometry().height() : 980;
    root->resize(main_window_size(available_height));
    // The least width is left to the layout: what the widest row of controls needs.
    root->setMinimumHeight(MAIN_WINDOW_MINIMUM_HEIGHT);

    // What the host has to say waits until the window has painted once: none of that work
    // (a process to start, a picture to scale) is to compete with the first paint.
    root->installEventFilter(this);
    QBoxLayout* window_column = bare_column(root);
    auto* controls = new QWidget;
    QBoxLayout* column = bare_column(controls);
    build_header(column);
    build_lexicon_banner(column);
    build_drop_zone(column);
    build_time_row(column);
    add_spaced(column, make_separator(controls), pad(12, 2, 2));
    build_method_list(column);
    add_spaced(column, make_separator(controls), pad(12, 1, 1));
    add_spaced(column,
               make_label(controls, tr("fake name method"), make_font(FONT_UI, 12), TEXT, BG),
               pad(16, 0, 2), Qt::AlignLeft);
    add_spaced(column, make_separator(controls), pad(12, 1, 6));
    build_boosters(column);
    // Asked last, below the header: measuring the texts above has loaded the fonts by now,
    // so the list of them comes at once.
    build_font_tip(column, 1);
    // The controls widget is made without a parent and is handed over here, once its column is
    // complete.
    controls_scroll = new ControlsScroll(controls, BG, root);
    controls_scroll->setObjectName(u"controls"_s);
    window_column->addWidget(controls_scroll);
    // The actions stay in sight when the window is too low for every control.
    add_spaced(window_column, make_separator(root), pad(12, 6, 4));
    build_actions(window_column);
    build_panes(window_column);
    // Comes after build_panes because the tab chain runs through the editor, the stop button and
    // the log, and the Escape shortcut puts its tool tip on the stop button.
    build_keyboard();
    // The window starts where a DJ starts, at choosing a playlist: a Return or Space that
    // lands before anything was chosen opens the file browser, never a window of settings.
    browse_btn->setFocus(Qt::OtherFocusReason);
    // Polling starts last, when the log, the buttons and the labels that an answer may change have
    // all been made.
    _poll_queue();
}

// The icon and titles sit on the left and the AI services button on the right, held apart by the
// stretch between them. The button opens the dialog through _show_api_settings.
void App::build_header(QBoxLayout* column)
{
    QFrame* header = make_frame(column->parentWidget(), BG2);
    QBoxLayout* row = bare_row(header);
    row->setContentsMargins(0, 8, 0, 8);

    auto* left = new QWidget(header);
    QBoxLayout* left_row = bare_row(left);
    // Its room is kept while the picture is read and scaled on a worker.
    if (QFileInfo::exists(header_icon_path())) {
        // Made only when the picture file exists. Otherwise this member is not assigned here and
        // the titles move to the left edge, so code that sets the picture has to allow for a
        // missing label.
        header_icon_lbl = new QLabel(left);
        header_icon_lbl->setObjectName(u"headerIcon"_s);
        header_icon_lbl->setFixedSize(HEADER_ICON_SIDE, HEADER_ICON_SIDE);
        header_icon_lbl->setStyleSheet(label_style(BG2, BG2));
        add_centred(left_row, header_icon_lbl, {.right = 8});
    }
    auto* titles = new QWidget(left);
    QBoxLayout* title_column = bare_column(titles);
    title_column->addWidget(
        make_label(titles, u"kestrine mockup"_s, make_font(FONT_UI, 14), ACCENT, BG2), 0,
        Qt::AlignLeft);
    title_column->addWidget(make_label(titles, u"kestrine"_s, make_font(FONT_UI, 10), DIM, BG2), 0,
                            Qt::AlignLeft);
    add_centred(left_row, titles);

    add_spaced(row, left, pad(12), Qt::AlignVCenter | Qt::AlignLeft);
    row->addStretch(1);
    api_btn = _btn(header, tr("⚙️  AI services"), [this] { _show_api_settings(); });
    api_btn->setObjectName(u"aiServicesButton"_s);
    add_centred(row, api_btn, pad(12));
    column->addWidget(header);
}

// May return without making anything. font_tip is then not assigned, which is why chain_tab_order
// tests it before putting it in the chain. The index is the place in the column: 1 puts the tip
// directly below the header, although the rest of the controls are already there.
void App::build_font_tip(QBoxLayout* column, int index)
{
    // An empty list means that the fonts are not known, which is no ground for advising an
    // installation, so it counts the same as having the font.
    const QStringList families = m_host.font_families();
    // The tip asks for Didact Gothic, which the window takes in place of Century Gothic;
    // once either is there, the tip has done its work.
    if (families.isEmpty() || families.contains(FONT_UI) || families.contains(u"Didact Gothic"_s)) {
        return;
    }
    font_tip =
        new ClickFrame(column->parentWidget(), [this] { m_host.open_url(QUrl(font_page())); });
    font_tip->setObjectName(u"fontTip"_s);
    QPalette palette = font_tip->palette();
    palette.setColor(QPalette::Window, QColor::fromString(TIP_BG));
    font_tip->setPalette(palette);
    // A plain widget paints its palette's Window colour only with this switched on; the palette
    // alone would leave the strip without its background.
    font_tip->setAutoFillBackground(true);
    font_tip->setCursor(Qt::PointingHandCursor);
    // The strip can be reached with Tab, but a click on it does not take the focus away from the
    // control that has it.
    font_tip->setFocusPolicy(Qt::TabFocus);
    QBoxLayout* strip = bare_column(font_tip);
    // Removing the scheme leaves the two slashes in front of the host, and mid(2) cuts them off,
    // so the tip shows host and path only. The click still opens the full address from font_page.
    const QString address = QUrl(font_page()).toString(QUrl::RemoveScheme).mid(2);
    font_tip_lbl = make_label(font_tip, tr("tip: install Didact Gothic for best look — ") + address,
                              make_font(u"Helvetica"_s, 10), TIP_TEXT, TIP_BG);
    font_tip_lbl->setObjectName(u"fontTipLabel"_s);
    font_tip_lbl->setCursor(Qt::PointingHandCursor);
    add_spaced(strip, font_tip_lbl, pad(0, 4, 4), Qt::AlignHCenter);
    font_tip->set_caption(font_tip_lbl->text());
    add_spaced(column, font_tip, pad(12, 6, 0), {}, 0, index);
}

// Neutral until the probe answers (show_lexicon_state).
void App::build_lexicon_banner(QBoxLayout* column)
{
    lexicon_banner = make_frame(column->parentWidget(), BG2);
    lexicon_banner->setObjectName(u"lexiconBanner"_s);
    QBoxLayout* inside = bare_column(lexicon_banner);
    lexicon_lbl = make_label(lexicon_banner, tr("checking whether Lexicon is open…"),
                             make_font(FONT_UI, 11), DIM, BG2);
    lexicon_lbl->setObjectName(u"lexiconLabel"_s);
    add_spaced(inside, lexicon_lbl, pad(0, 6, 6), Qt::AlignHCenter);
    add_spaced(column, lexicon_banner, pad(12, 10, 2));
}

// Makes both ways to a playlist: a drop goes to _on_drop, and a click on the zone or its button
// goes to _browse_nml. Both end in _set_nml, which decides whether the file is taken; once it is,
// load_playlist changes the label here and writes nml_path, which fills the path line below.
void App::build_drop_zone(QBoxLayout* column)
{
    drop_zone = new DropZone(
        column->parentWidget(), [this](const QMimeData& data) { _on_drop(data); },
        [this] { _browse_nml(); });
    drop_zone->setObjectName(u"dropZone"_s);
    QPalette palette = drop_zone->palette();
    palette.setColor(QPalette::Window, QColor::fromString(BG2));
    drop_zone->setPalette(palette);
    drop_zone->setAutoFillBackground(true);
    QBoxLayout* row = bare_row(drop_zone);

    // A long file name keeps its start and its stamp in view.
    drop_label = new ElidedLabel(tr("drop .nml file here"), drop_zone);
    drop_label->setObjectName(u"dropLabel"_s);
    // File names are shown as they are. With Qt's automatic format, a name that looks like markup
    // would be drawn as rich text.
    drop_label->setTextFormat(Qt::PlainText);
    drop_label->setFont(make_font(FONT_UI, 12));
    drop_label->setMargin(0);
    drop_label->setStyleSheet(label_style(DIM, BG2));
    drop_label->setCursor(Qt::PointingHandCursor);
    drop_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    drop_label->setContentsMargins(0, 14, 0, 14);
    // Lets the layout make the label narrower than its text. Otherwise a long file name could set
    // the least width of the whole window.
    drop_label->setMinimumWidth(1);
    drop_zone->set_caption(drop_label->text());
    add_spaced(row, drop_label, pad(12), Qt::AlignVCenter, 1);
    browse_btn = _btn(drop_zone, tr("browse…"), [this] { _browse_nml(); });
    browse_btn->setObjectName(u"browseButton"_s);
    add_centred(row, browse_btn, pad(12, 8, 8));
    add_spaced(column, drop_zone, pad(12, 10, 0));

    path_lbl = make_label(column->parentWidget(), QString(), make_font(FONT_MONO, 10), DIM, BG);
    path_lbl->setObjectName(u"pathLabel"_s);
    path_lbl->setWordWrap(true);
    path_lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps the height of one line while no path is shown, so the rows below do not move down when
    // the first playlist is loaded.
    path_lbl->setMinimumHeight(path_lbl->fontMetrics().height());
    // A long path must wrap, not widen the window.
    path_lbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    path_lbl->setMaximumWidth(640);
    // The extra characters go into a copy for display, and nml_path keeps the real path. Text read
    // back from this label would not work as a path.
    connect(&nml_path, &VarSignals::written, path_lbl, [this] {
        // Paths have no blanks to wrap at; a zero-width space after each slash gives them.
        path_lbl->setText(QString(nml_path.get()).replace(u'/', u"/\u200B"_s));
    });
    add_spaced(column, path_lbl, pad(12, 2, 0));
}

// Lays out, from left to right, the date to show, the start with its nudge, the end with its
// nudge, and the track count. The controls share App's variables, so load_playlist can reset the
// row by writing those. The connections that recalculate the times come last, when both time
// labels exist.
void App::build_time_row(QBoxLayout* column)
{
    auto* time_row = new QWidget(column->parentWidget());
    QBoxLayout* row = bare_row(time_row);
    const QFont small = make_font(FONT_UI, 9);
    // These small helpers capture the function's locals by reference, so they are for use inside
    // this function and must not be kept in a connection.
    const auto muted = [&](const QString& text) {
        return make_label(time_row, text, small, HINT, BG);
    };
    const auto plain = [&](const QString& text) {
        return make_label(time_row, text, small, DIM, BG);
    };
    const auto dot = [&] {
        add_centred(row, make_label(time_row, u"·"_s, small, FAINT, BG), pad(1));
    };

    QLabel* const calendar = make_label(time_row, u"📅"_s, make_font(u"SF Pro"_s, 10), TEXT, BG);
    calendar->setToolTip(tr("the date the mockup shows: empty fields keep the history's own date"));
    add_centred(row, calendar, {.left = 4, .right = 2});
    add_centred(row, muted(tr("y", "year")));
    year_entry = date_entry(time_row, fake_year, 4);
    year_entry->setObjectName(u"yearEntry"_s);
    add_centred(row, year_entry, {.left = 1, .right = 1, .top = 2});
    // The second argument tells translators which meaning is wanted. The same " m" stands for
    // months here and for minutes after the nudges, and another language may need two different
    // texts.
    add_centred(row, muted(tr(" m", "month")));
    month_entry = date_entry(time_row, fake_month, 2);
    month_entry->setObjectName(u"monthEntry"_s);
    add_centred(row, month_entry, {.left = 1, .right = 1, .top = 2});
    add_centred(row, muted(tr(" d", "day")));
    day_entry = date_entry(time_row, fake_day, 2);
    day_entry->setObjectName(u"dayEntry"_s);
    add_centred(row, day_entry, {.left = 1, .right = 1, .top = 2});

    // Starts empty, as the end label does. load_playlist writes the times or their dashes, and
    // _update_end_estimate replaces both labels whenever it gets an estimate.
    _current_start_lbl = make_label(time_row, QString(), small, HINT, BG);
    _current_start_lbl->setObjectName(u"startTimeLabel"_s);
    _current_start_lbl->setToolTip(tr("↗ when the mockup's first track starts"));
    add_centred(row, _current_start_lbl, {.left = 2});
    dot();
    const QString start_tip =
        tr("⇔s moves the whole mockup earlier or later, in minutes (↑ ↓ or type)");
    QLabel* const start_symbol = plain(u"⇔s "_s);
    start_symbol->setToolTip(start_tip);
    add_centred(row, start_symbol);
    start_nudge_ctrl = new NudgeControl(time_row, start_nudge_m);
    start_nudge_ctrl->setObjectName(u"startNudge"_s);
    start_nudge_ctrl->setToolTip(start_tip);
    add_centred(row, start_nudge_ctrl);
    add_centred(row, muted(tr(" m", "minutes")));
    dot();
    const QString end_tip =
        tr("⇔e moves the last track's start, and so the mockup's end, in minutes");
    QLabel* const end_symbol = plain(u"⇔e "_s);
    end_symbol->setToolTip(end_tip);
    add_centred(row, end_symbol);
    end_nudge_ctrl = new NudgeControl(time_row, end_nudge_m);
    end_nudge_ctrl->setObjectName(u"endNudge"_s);
    end_nudge_ctrl->setToolTip(end_tip);
    add_centred(row, end_nudge_ctrl);
    add_centred(row, muted(tr(" m", "minutes")));
    dot();
    _end_est_lbl = make_label(time_row, QString(), small, HINT, BG);
    _end_est_lbl->setObjectName(u"endEstimateLabel"_s);
    _end_est_lbl->setToolTip(
        tr("↘ when the mockup as it will be made ends (+1d: the next day), and how long it "
           "lasts"));
    add_centred(row, _end_est_lbl, {.right = 2});
    row->addStretch(1);
    _track_count_ctrl = new TrackCountControl(time_row, track_count);
    _track_count_ctrl->setObjectName(u"trackCount"_s);
    add_centred(row, _track_count_ctrl, {.right = 4});

    // load_playlist sets both nudges to 0 before it has read the new file, so this can run while
    // stats still belongs to the playlist before. That is why load_playlist calls
    // _update_end_estimate again once stats is replaced.
    for (StringVar* nudge : {&start_nudge_m, &end_nudge_m}) {
        connect(nudge, &VarSignals::written, this, &App::_update_end_estimate);
    }
    connect(&track_count, &VarSignals::written, this, &App::_update_end_estimate);
    // The count also decides how many real names stand beside the editor's lines. show_real_names
    // uses editor_text, which build_panes makes later, so track_count must not be written between
    // here and there.
    connect(&track_count, &VarSignals::written, this, &App::show_real_names);
    add_spaced(column, time_row, pad(12));
}

// Makes one radio button for each method and keeps it in step with the method variable in both
// directions. The row for a custom list belongs to the same block, but shows only for the method
// that needs it.
void App::build_method_list(QBoxLayout* column)
{
    auto* list = new QWidget(column->parentWidget());
    list->setStyleSheet(choice_style());
    QBoxLayout* rows = bare_column(list);
    method_buttons = new QButtonGroup(list);
    method_buttons->setObjectName(u"methods"_s);
    for (const names::NameMethod& m : names::name_methods()) {
        auto* radio = new QRadioButton(caption(names::shown_label(m)), list);
        radio->setObjectName(u"method_"_s + m.id);
        radio->setFont(make_font(FONT_UI, 12));
        radio->setCursor(Qt::PointingHandCursor);
        // Set before toggled is connected, so showing the starting choice does not count as the
        // user making one.
        radio->setChecked(m.id == method.get());
        method_buttons->addButton(radio);
        // Choosing another method toggles two buttons, the old one off and the new one on. Only
        // the one switched on writes its id, so one choice gives one write.
        connect(radio, &QRadioButton::toggled, this, [this, value = m.id](bool on) {
            if (on && method.get() != value) {
                method.set(value);
            }
        });
        add_spaced(rows, radio, pad(0, 1, 1), Qt::AlignLeft);
    }
    // As in any group of radio buttons, Tab stops at the chosen one and the arrow keys choose.
    const auto follow_method = [this] {
        // The buttons are matched to the methods by position, which holds because the loop above
        // added them to the group in the order of name_methods. Adding a button to the group
        // elsewhere, or sorting either list, would break the match.
        const QList<QAbstractButton*> radios = method_buttons->buttons();
        for (qsizetype i = 0; i < radios.size(); ++i) {
            const bool chosen = names::name_methods()[i].id == method.get();
            if (chosen && !radios[i]->isChecked()) {
                // Needed when method was written by other code than these buttons. It fires
                // toggled again, but method already holds that id by then, so the handler writes
                // nothing and the circle ends.
                radios[i]->setChecked(true);
            }
            radios[i]->setFocusPolicy(chosen ? Qt::TabFocus : Qt::NoFocus);
        }
    };
    // Sets the focus policies for the starting method, since the connection below acts only on
    // later writes.
    follow_method();
    connect(&method, &VarSignals::written, this, [this, follow_method] {
        follow_method();
        _on_method_change();
    });

    custom_row = new QWidget(list);
    custom_row->setObjectName(u"customListRow"_s);
    QBoxLayout* custom = bare_row(custom_row);
    custom_entry = new QLineEdit(custom_txt.get(), custom_row);
    custom_entry->setObjectName(u"customListEntry"_s);
    custom_entry->setFont(make_font(FONT_MONO, 10));
    custom_entry->setFrame(false);
    custom_entry->setAttribute(Qt::WA_MacShowFocusRect, false);
    custom_entry->setStyleSheet(
        u"QLineEdit { color: %1; background-color: %2; border: none; "
        u"padding: 4px 2px; selection-background-color: %3; }"_s.arg(TEXT, BG2, BG3));
    custom_entry->setFixedWidth(char_width(custom_entry->font(), 42) + 4);
    connect(custom_entry, &QLineEdit::textEdited, &custom_txt,
            [this](const QString& text) { custom_txt.set(text); });
    // The same two-way tie as the date entries have: _browse_txt writes the chosen path to
    // custom_txt and it appears here, while typed text comes back equal and leaves the cursor
    // where it is.
    connect(&custom_txt, &VarSignals::written, custom_entry, [this] {
        if (custom_entry->text() != custom_txt.get()) {
            custom_entry->setText(custom_txt.get());
        }
    });
    add_centred(custom, custom_entry, {.left = 22, .right = 4});
    custom_browse_btn = _btn(custom_row, tr("Browse…"), [this] { _browse_txt(); });
    custom_browse_btn->setObjectName(u"customListBrowseButton"_s);
    add_centred(custom, custom_browse_btn);
    custom->addStretch(1);
    add_spaced(rows, custom_row, pad(0, 2, 0));
    // Stays hidden until a write to method lets _on_method_change decide whether it is to be seen.
    custom_row->hide();

    add_spaced(column, list, pad(16, 2, 5));
}

void App::build_boosters(QBoxLayout* column)
{
    auto* heading = new QWidget(column->parentWidget());
    QBoxLayout* heading_row = bare_row(heading);
    add_centred(heading_row,
                make_label(heading, tr("💥  chaos boosters"), make_font(FONT_UI, 11), DIM, BG));
    add_centred(heading_row,
                make_label(heading, tr("stack on top of any method above"), make_font(FONT_UI, 10),
                           HINT, BG),
                {.left = 8});
    heading_row->addStretch(1);
    add_spaced(column, heading, pad(16, 0, 4));

    auto* boosters = new QWidget(column->parentWidget());
    boosters->setStyleSheet(choice_style());
    QBoxLayout* rows = bare_column(boosters);
    // Makes a check box tied both ways to var. The slots outlive this call, but var refers to the
    // variable the caller passed, a member of App, and not to anything local, so their reference
    // stays good.
    const auto check = [&](const QString& text, BoolVar& var) {
        auto* box = new TickCheckBox(caption(text), boosters);
        box->setFont(make_font(FONT_UI, 11));
        box->setCursor(Qt::PointingHandCursor);
        box->setFocusPolicy(Qt::TabFocus);
        box->setChecked(var.get());
        connect(box, &QCheckBox::toggled, &var, [&var](bool on) {
            if (var.get() != on) {
                var.set(on);
            }
        });
        // setChecked emits toggled only when the state really changes, so a write that came from
        // the box itself ends here.
        connect(&var, &VarSignals::written, box, [box, &var] { box->setChecked(var.get()); });
        rows->addWidget(box, 0, Qt::AlignLeft);
        return box;
    };
    cross_check =
        check(tr("🔀  cross-track mix  — swap artists & titles between tracks"), post_cross);
    cross_check->setObjectName(u"crossBooster"_s);
    scramble_check = check(tr("🎲  word scramble  — remix words within each track"), post_scramble);
    scramble_check->setObjectName(u"scrambleBooster"_s);
    // Remembered in the settings file: a DJ who wants no folder shown wants it every time.
    links_in_one_folder.set(names::get_setting(QString(), jobs::LINKS_IN_ONE_FOLDER_SETTING) ==
                            u"yes"_s);
    one_folder_check =
        check(tr("📁  links in one folder  — the mockup shows no folder of your music"),
              links_in_one_folder);
    one_folder_check->setObjectName(u"linksInOneFolder"_s);
    one_folder_check->setToolTip(tr("Every link goes to %1 instead of beside its audio.")
                                     .arg(jobs::shown_with_tilde(jobs::home_links_folder())));
    // Connected after the stored value was put into the variable, so opening the window does not
    // write the setting straight back to the file. From here on each write of the variable is
    // saved.
    connect(&links_in_one_folder, &VarSignals::written, this, [this] {
        try {
            // A ticked box is stored as "yes" and an unticked one as an empty string. Reading
            // compares with "yes" exactly, so a setting that holds anything else starts unticked.
            names::save_setting(jobs::LINKS_IN_ONE_FOLDER_SETTING,
                                links_in_one_folder.get() ? u"yes"_s : QString());
        } catch (const std::exception& error) {
            // A failed save costs only the memory of the choice: the variable keeps its new value,
            // and the running window goes on using it.
            _log(tr("⚠  the choice was not kept for next time: ") + error_text(error),
                 LogTag::warn);
        }
    });
    add_spaced(column, boosters, pad(16, 0, 2));
}

// The three main commands stand in one centred row, outside the scrolling part. The row for the
// open button is placed under them.
void App::build_actions(QBoxLayout* column)
{
    auto* actions = new QWidget(column->parentWidget());
    QBoxLayout* row = bare_row(actions);
    const BtnOptions wide{.width = 20, .padx = 8};
    preview_btn = _btn(
        actions, tr("preview & edit names"), [this] { _run_preview(); }, wide);
    gen_btn = _btn(actions, tr("generate mockup"), [this] { _run_generate(); },
                   {.accent = true, .width = 20, .padx = 8});
    clean_btn = _btn(
        actions, tr("cleanup symlinks"), [this] { _run_cleanup(); }, wide);
    preview_btn->setObjectName(u"previewButton"_s);
    gen_btn->setObjectName(u"generateButton"_s);
    clean_btn->setObjectName(u"cleanupButton"_s);
    for (RoundedButton* button : {preview_btn, gen_btn, clean_btn}) {
        add_centred(row, button, pad(6));
    }
    add_spaced(column, actions, pad(0, 0, 4), Qt::AlignHCenter);

    // Made with a layout but nothing in it, so that its place between the actions and the panes is
    // settled before there is a button to show.
    _kestrine_row = new QWidget(column->parentWidget());
    _kestrine_row->setObjectName(u"openMockupRow"_s);
    bare_row(_kestrine_row);
    add_spaced(column, _kestrine_row, pad(0, 0, 4), Qt::AlignHCenter);
}

// Puts the editor above the log in a splitter, so that the user can share out the height between
// them. The log heading is built before the log itself because both go into the same column from
// top to bottom.
void App::build_panes(QBoxLayout* column)
{
    _pane = new QSplitter(Qt::Vertical, root);
    _pane->setObjectName(u"panes"_s);
    _pane->setHandleWidth(6);
    // Without this, dragging the handle to the end would close a pane completely, and the log or
    // the names would seem to be gone.
    _pane->setChildrenCollapsible(false);
    _pane->setStyleSheet(u"QSplitter::handle { background-color: %1; }"_s.arg(BG3));

    editor_frame = make_frame(_pane, BG2);
    editor_frame->setObjectName(u"editorPane"_s);
    QBoxLayout* editor = bare_column(editor_frame);
    auto* heading = new QWidget(editor_frame);
    QBoxLayout* heading_row = bare_row(heading);
    heading_row->addWidget(make_label(heading, tr("edit names before generating  (one per line)"),
                                      make_font(FONT_UI, 10), DIM, BG2),
                           0, Qt::AlignVCenter);
    heading_row->addStretch(1);
    clear_btn = new QPushButton(tr("clear"), heading);
    clear_btn->setObjectName(u"clearButton"_s);
    clear_btn->setFont(make_font(FONT_UI, 9));
    clear_btn->setFlat(true);
    clear_btn->setCursor(Qt::PointingHandCursor);
    clear_btn->setFocusPolicy(Qt::TabFocus);
    clear_btn->setAutoDefault(true);  // Return presses it, as Space does
    // The focus rule stands after the hover rule. Both weigh the same in a style sheet, so the
    // later one wins and a focused button keeps ACCENT under the pointer.
    clear_btn->setStyleSheet(
        u"QPushButton { color: %4; background-color: %1; border: none; "
        u"padding: 2px 6px; } QPushButton:hover { color: %2; } "
        u"QPushButton:focus { color: %3; }"_s.arg(BG2, DIM, ACCENT, HINT));
    connect(clear_btn, &QPushButton::clicked, this, [this] { _clear_editor(); });
    add_centred(heading_row, clear_btn, pad(4));
    add_spaced(editor, heading, pad(8, 6, 2));
    editor_text = new NameEditor(editor_frame);
    editor_text->setObjectName(u"nameEditor"_s);
    add_spaced(editor, editor_text, {.left = 8, .bottom = 8}, {}, 1);
    // There are no names to edit at the start, so the log has the whole splitter until the editor
    // is shown.
    editor_frame->hide();

    _log_frame = make_frame(_pane, BG2);
    _log_frame->setObjectName(u"logPane"_s);
    QBoxLayout* log = bare_column(_log_frame);
    build_log_heading(log);
    log_text = new LogView(_log_frame);
    log_text->setObjectName(u"log"_s);
    // Tab moves on from the log to the next control, which keeps the chain of chain_tab_order from
    // ending in a text field that takes the key for itself.
    log_text->setTabChangesFocus(true);
    add_spaced(log, log_text, {.left = 8, .top = 2, .bottom = 8}, {}, 1);

    _pane->addWidget(editor_frame);
    _pane->addWidget(_log_frame);
    // The numbers are positions in the splitter, editor 0 and log 1, so they depend on the order
    // of the two lines above. Equal factors divide extra height evenly when the window grows.
    _pane->setStretchFactor(0, 1);
    _pane->setStretchFactor(1, 1);
    add_spaced(column, _pane, pad(12, 0, 12), {}, 1);
}

// "output", and while a job runs a busy bar and a stop button; both keep their room while
// hidden, so that the log does not move when a job starts or ends.
void App::build_log_heading(QBoxLayout* log)
{
    auto* heading = new QWidget(_log_frame);
    QBoxLayout* row = bare_row(heading);
    add_centred(row, make_label(heading, tr("output"), make_font(FONT_UI, 10), DIM, BG2));

    busy_bar = new QProgressBar(heading);
    busy_bar->setObjectName(u"busyBar"_s);
    busy_bar->setRange(0, 0);  // no end in sight: Qt shows it busy
    busy_bar->setTextVisible(false);
    busy_bar->setFixedHeight(4);
    busy_bar->setStyleSheet(
        u"QProgressBar { background-color: %1; border: none; border-radius: 2px; }"
        u"QProgressBar::chunk { background-color: %2; border-radius: 2px; }"_s.arg(BG3, ACCENT));
    add_spaced(row, busy_bar, pad(12), Qt::AlignVCenter, 1);

    // Does the same as the Escape shortcut, as both call _stop_job. start_cleanup_step hides this
    // button again for a step that cannot be stopped, while the busy bar stays.
    stop_btn = new RoundedButton(heading, tr("stop"), [this] { _stop_job(); },
                                 {.font = make_font(FONT_UI, 10), .padx = 10, .pady = 3});
    stop_btn->setObjectName(u"stopButton"_s);
    add_centred(row, stop_btn);
    // The casts give both pointers one type, which a braced list in a loop needs.
    for (QWidget* busy : {static_cast<QWidget*>(busy_bar), static_cast<QWidget*>(stop_btn)}) {
        // sizePolicy returns a copy, so the changed policy has to be set again to have an effect.
        // It is in place before hide, so the room is kept from the first layout on.
        QSizePolicy policy = busy->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        busy->setSizePolicy(policy);
        busy->hide();
    }
    add_spaced(log, heading, pad(8, 4, 0));
}

// Each call makes a new dialog and hands it what it needs from App as a set of functions and
// values, so the dialog does not have to know App itself.
void App::_show_api_settings()
{
    assert_window_thread();
    AiServicesDialog::Seams seams{
        .start_worker =
            [app = QPointer(this)](std::function<void()> work) {
                // The dialog keeps this function and may call it late. If App has gone by then,
                // the guarded pointer is null and the work is dropped instead of being started on
                // a destroyed object.
                if (app) {
                    app->run_on_worker(std::move(work));
                }
            },
        .check = m_host.check_ai_service,
        .picks = m_model_picks,
    };
    (new AiServicesDialog(root, std::move(seams)))->show();
}

}  // namespace km::ui
