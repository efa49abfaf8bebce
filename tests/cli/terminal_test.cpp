/*
 * Checks when output is coloured and which exact bytes a log line becomes, with its tag deciding
 * the colour codes and a newline ending it.
 */
#include "cli/terminal.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::cli {
namespace {

TEST(Terminal, colours_only_on_a_terminal_that_wants_them)
{
    EXPECT_TRUE(colour_wanted(true, QString(), u"xterm-256color"_s));
    EXPECT_TRUE(colour_wanted(true, QString(), QString()));
    EXPECT_FALSE(colour_wanted(false, QString(), u"xterm-256color"_s));
    // A value in the second argument turns colour off even on a capable terminal.
    EXPECT_FALSE(colour_wanted(true, u"1"_s, u"xterm-256color"_s));
    EXPECT_FALSE(colour_wanted(true, QString(), u"dumb"_s));
}

TEST(Terminal, a_line_is_coloured_by_its_tag_and_keeps_its_empty_first_line)
{
    EXPECT_EQ(terminal_line({u"✓ Done — 3 tracks"_s, LogTag::ok}, false),
              QByteArray("\xe2\x9c\x93 Done \xe2\x80\x94 3 tracks\n"));
    EXPECT_EQ(terminal_line({u"plain"_s}, true), QByteArray("plain\n"));
    // The leading newline stays before the colour code, so the blank line itself is not coloured.
    EXPECT_EQ(terminal_line({u"\nCreating 3 symlinks..."_s, LogTag::section}, true),
              QByteArray("\n\x1b[1mCreating 3 symlinks...\x1b[0m\n"));
    EXPECT_EQ(terminal_line({u"-> /a.nml"_s, LogTag::path}, true),
              QByteArray("\x1b[38;5;220m-> /a.nml\x1b[0m\n"));
    EXPECT_EQ(terminal_line({u"Error: x"_s, LogTag::warn}, false), QByteArray("Error: x\n"));
}

}  // namespace
}  // namespace km::cli
