/*
 * Hands out fake names one by one from a single list, m_names, with m_next as the cursor. The
 * constructor fills it with the shipped names that show no real one, in random order. When the
 * cursor reaches the end, next() has add_pairings() append new artist and title pairs, once. After
 * construction the list only grows at its end, so m_next and m_listed stay right.
 */
#include "names/fake_name_pool.h"

#include "base/error.h"
#include "base/random.h"
#include "base/resource_path.h"
#include "base/utf8_file.h"
#include "names/editor_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace km::names {

namespace {

struct ArtistTitle {
    QString artist;
    QString title;
};

// Cuts at the first " - ", so "A - B - C" gives "A" and "B - C". A missing separator (-1) or an
// empty half gives nothing: "X - " has 4 characters and at + 3 is 4.
std::optional<ArtistTitle> split(const QString& name)
{
    const qsizetype at = name.indexOf(u" - "_s);
    if (at <= 0 || at + 3 >= name.size()) {
        return std::nullopt;
    }
    return ArtistTitle{name.first(at), name.sliced(at + 3)};
}

}  // namespace

QStringList default_list_places()
{
    QStringList places;
    const QString program_folder = QCoreApplication::applicationDirPath();
    for (const QString& folder : resource_folders_for(program_folder)) {
        places.append(QDir::cleanPath(folder + u'/' + DEFAULT_LIST_FILE.toString()));
    }
    return places;
}

FakeNamePool::FakeNamePool(RealNames real) : m_real(std::move(real))
{
    const QString path = resource_path(DEFAULT_LIST_FILE.toString());
    if (!QFileInfo(path).isFile()) {
        throw Error(QCoreApplication::translate(
                        "km::names",
                        "the list of fake names %1 is missing (looked in %2); the program's "
                        "installation is incomplete: install it again.")
                        .arg(quoted_file_name(path), default_list_places().join(u", "_s)));
    }
    for (const QString& name : list_names_from(read_utf8_file(path))) {
        // Real names and repeats are dropped here, so next() can hand out entries unchecked.
        if (!m_real.shown_in(name) && !m_names.contains(name)) {
            m_names.append(name);
        }
    }
    // A fresh order each run: mockups made one after another show different set lists, and
    // their links seldom need a number to tell them apart.
    random_shuffle(m_names);
    m_listed = m_names.size();
}

void FakeNamePool::add_pairings()
{
    // Sets the flag and tests its old value in one step, so a second call adds nothing and next()
    // can report the end.
    if (std::exchange(m_paired, true)) {
        return;
    }
    QStringList artists, titles;
    const QSet<QString> listed(m_names.begin(), m_names.begin() + m_listed);
    for (qsizetype i = 0; i < m_listed; ++i) {
        if (const std::optional<ArtistTitle> parts = split(m_names[i])) {
            if (!artists.contains(parts->artist)) {
                artists.append(parts->artist);
            }
            if (!titles.contains(parts->title)) {
                titles.append(parts->title);
            }
        }
    }
    QStringList pairings;
    for (const QString& artist : artists) {
        for (const QString& title : titles) {
            const QString name = artist + u" - "_s + title;
            // From "A - X" and "B - Y" come four pairs; two are listed already, so only "A - Y"
            // and "B - X" are added.
            if (!listed.contains(name) && !m_real.shown_in(name)) {
                pairings.append(name);
            }
        }
    }
    // Shuffled apart from the listed names, which are thus all used first.
    random_shuffle(pairings);
    m_names += pairings;
}

QString FakeNamePool::next()
{
    if (m_next == m_names.size()) {
        add_pairings();
    }
    // Still at the end after add_pairings(): no new pair was left to add.
    if (m_next == m_names.size()) {
        throw Error(
            QCoreApplication::translate("km::names", "every fake name of the list has been used."));
    }
    return m_names[m_next++];
}

}  // namespace km::names
