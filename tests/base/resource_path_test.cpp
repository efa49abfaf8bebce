#include "base/resource_path.h"

#include "support/qt_printers.h"
#include "support/test_environment.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace km {
namespace {

const QString LIST = u"mockup-fake-names.txt"_s;

// A program in PREFIX/bin (built beside its resources, or installed with them in
// PREFIX/share/kestrine-mockup) and a macOS bundle; each case puts the list file in some of
// the places and expects the one that the program finds.
TEST(ResourceLookup, a_program_looks_beside_itself_then_in_share_then_in_its_bundle)
{
    const struct {
        const char* what;
        QString program;
        QStringList files;
        QString found;
    } cases[] = {
        {"built", u"bin"_s, {u"bin/"_s + LIST}, u"bin/"_s + LIST},
        {"installed",
         u"bin"_s,
         {u"share/kestrine-mockup/"_s + LIST},
         u"share/kestrine-mockup/"_s + LIST},
        {"beside wins over share",
         u"bin"_s,
         {u"bin/"_s + LIST, u"share/kestrine-mockup/"_s + LIST},
         u"bin/"_s + LIST},
        {"bundle",
         u"K.app/Contents/MacOS"_s,
         {u"K.app/Contents/Resources/"_s + LIST},
         u"K.app/Contents/Resources/"_s + LIST},
        {"missing: beside the program", u"bin"_s, {}, u"bin/"_s + LIST},
        {"missing in a bundle: its resources",
         u"K.app/Contents/MacOS"_s,
         {},
         u"K.app/Contents/Resources/"_s + LIST},
        {"a folder of that name is no file",
         u"bin"_s,
         {u"bin/"_s + LIST + u"/x"_s},
         u"bin/"_s + LIST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        for (const QString& file : c.files) {
            test::write_file(root.filePath(file), "Velvet Engine - Static Bloom\n");
        }
        EXPECT_EQ(resource_path_for(root.filePath(c.program), LIST), root.filePath(c.found));
    }
}

}  // namespace
}  // namespace km
