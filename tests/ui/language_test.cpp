/*
 * Checks that the translation reaches both the window's fixed texts and the sentences the jobs
 * write to the log. The fixture joins a volume with real audio files to the application window, so
 * the actual jobs can run on a playlist of two tracks.
 */
#include "../jobs/volume_fixture.h"
#include "app_fixture.h"
#include "jobs/jobs.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::test {
namespace {

// The window built with the German translation loaded, over a playlist of two tracks.
class GermanWindow : public VolumeFixture, public AppFixture {
protected:
    // Members are constructed before this body runs, so the translation is in place when choosing
    // the playlist builds the window.
    GermanWindow()
    {
        choose_playlist(write_history(u"history_2024y05m17d_23h41m07s.nml"_s,
                                      {add_audio(u"Crate/a.mp3"_s), add_audio(u"Crate/b.mp3"_s)}));
    }

    const GermanLoaded german;
};

TEST_F(GermanWindow, buttons_speak_german)
{
    // Finding the same button by its German text and by its object name shows that the text sits
    // on the right one.
    EXPECT_EQ(button(u"Mockup erzeugen"_s), find<QAbstractButton>(u"generateButton"_s));
    EXPECT_EQ(button(u"Vorschau & bearbeiten"_s), find<QAbstractButton>(u"previewButton"_s));
    EXPECT_EQ(button(u"Symlinks aufräumen"_s), find<QAbstractButton>(u"cleanupButton"_s));
    EXPECT_EQ(button(u"⚙️  KI-Dienste"_s), find<QAbstractButton>(u"aiServicesButton"_s));
    EXPECT_TRUE(method_labels().contains(u"automatisch  (Tauschregeln)"_s));
}

// The real jobs, run inline: their counts come in German's plural forms.
TEST_F(GermanWindow, the_log_counts_in_german)
{
    preview_job = jobs::do_preview;
    generate_job = jobs::do_generate;
    choose_method(u"automatisch  (Tauschregeln)"_s);
    press(u"Vorschau & bearbeiten"_s);
    poll();
    EXPECT_EQ(log_lines().last(),
              u"2 Namen erzeugt — unten bearbeiten, dann auf „Mockup erzeugen“ drücken"_s);

    // One track out of two gives both forms in one run: the playlist is counted as "2 Tracks", the
    // result as "1 Symlink" and "1 Track".
    type_track_count(1);
    write_names(u"Neu - Eins"_s);
    press(u"Mockup erzeugen"_s);
    poll();
    EXPECT_TRUE(log_lines().contains(u"2 Tracks gefunden."_s))
        << log_lines().join(u'\n').toStdString();
    EXPECT_TRUE(log_lines().contains(u"Lege 1 Symlink an..."_s));
    EXPECT_TRUE(log_lines().contains(u"✓ Fertig — 1 Track"_s));
}

}  // namespace
}  // namespace km::test
