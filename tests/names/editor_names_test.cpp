#include "names/editor_names.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km::names {
namespace {

TEST(EditorNames, are_the_trimmed_non_blank_lines)
{
    EXPECT_EQ(editor_names_from(u"  A - B \n\n C - D\n"_s), (QStringList{u"A - B"_s, u"C - D"_s}));
    EXPECT_EQ(editor_names_from(u""_s), std::nullopt);
    EXPECT_EQ(editor_names_from(u" \n\t\n  "_s), std::nullopt);
}

}  // namespace
}  // namespace km::names
