// What the window learns of its host once it has painted: whether Lexicon runs, and the
// header's icon. Each is worked out on a worker, so that neither holds up the window, and the
// poll shows the answer.

#include "ui/app.h"

#include "ui/header_icon.h"
#include "ui/theme.h"

#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace km::ui {

bool App::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == root && event->type() == QEvent::Paint && !m_host_probed) {
        // Once this paint is done.
        QTimer::singleShot(0, this, &App::_probe_host);
    }
    if (watched == root && event->type() == QEvent::Close && !may_close()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void App::_probe_host()
{
    assert_window_thread();
    if (std::exchange(m_host_probed, true)) {
        return;
    }
    // Without a worker the answers are the neutral ones: not running, no icon.
    try {
        run_on_worker([probe = m_host.is_lexicon_running, answer = m_lexicon_answer] {
            answer->put(probe());
        });
    } catch (const std::exception&) {
        m_lexicon_answer->put(false);
    }
    try {
        run_on_worker([path = header_icon_path(), ratio = root->devicePixelRatio(),
                       answer = m_picture_answer] {
            const QImage picture = read_icon_image(path);
            answer->put({.picture = picture, .icon = header_icon(picture, ratio)});
        });
    } catch (const std::exception&) {
        m_picture_answer->put({});
    }
}

void App::take_probe_answers()
{
    if (const std::optional<bool> open = m_lexicon_answer->try_get()) {
        show_lexicon_state(*open);
    }
    if (const std::optional<HeaderPicture> picture = m_picture_answer->try_get()) {
        // An unreadable file leaves the header without an icon, as no file does.
        if (header_icon_lbl) {
            header_icon_lbl->setPixmap(QPixmap::fromImage(picture->icon));
            header_icon_lbl->setVisible(!picture->icon.isNull());
            follow_screen_ratio(header_icon_lbl, picture->picture);
        }
        if (!picture->picture.isNull()) {
            root->setWindowIcon(QIcon(QPixmap::fromImage(picture->picture)));
        }
    }
}

// Moved to a screen of another pixel ratio (a laptop's Retina screen and a plain monitor),
// the window draws the icon again for that screen.
void App::follow_screen_ratio(QLabel* label, const QImage& picture)
{
    QWindow* const window = root->windowHandle();
    if (!window || picture.isNull()) {
        return;
    }
    connect(window, &QWindow::screenChanged, label, [label, picture] {
        const qreal ratio = label->devicePixelRatio();
        if (label->pixmap().devicePixelRatio() != ratio) {
            label->setPixmap(QPixmap::fromImage(header_icon(picture, ratio)));
        }
    });
}

void App::show_lexicon_state(bool open)
{
    const QString bg = open ? WARN_BG : GREEN_BG;
    QPalette palette = lexicon_banner->palette();
    palette.setColor(QPalette::Window, QColor::fromString(bg));
    lexicon_banner->setPalette(palette);
    lexicon_lbl->setText(open ? tr("⚠️  Lexicon is open — close it before generating!")
                              : tr("✓  Lexicon is closed — safe to generate"));
    lexicon_lbl->setStyleSheet(label_style(open ? WARN : GREEN, bg));
}

}  // namespace km::ui
