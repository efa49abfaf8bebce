#include "window_main.h"

#include "base/translations.h"
#include "ui/app.h"
#include "ui/theme.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

extern "C" Q_DECL_EXPORT int kestrine_mockup_window_main(int argc, char* argv[])
{
    const QApplication app(argc, argv);
    km::use_language();
    km::ui::register_font_substitutions();
    km::ui::use_dark_dialogs();

    QWidget root;
    km::ui::App controller(&root);
    root.show();
    const int status = QApplication::exec();

    // A job still at work may use the process's static objects (the random generator, the
    // network stack, compiled patterns); ending without their destructors lets the window
    // close at once without pulling them from under it.
    if (controller.jobs_alive() > 0) {
        std::fflush(nullptr);
#ifdef __APPLE__
        std::_Exit(status);  // Apple's C library has no quick_exit; nothing is registered for it
#else
        std::quick_exit(status);
#endif
    }
    return status;
}
