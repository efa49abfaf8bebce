#include "nml/attribute_rewrite.h"

#include "nml/utf8_text.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <set>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

// The text is seen as fields: the stretches between double quotes. An occurrence of
// `NAME="value"` is a field whose previous field ends with `NAME=` and which is followed by
// a quote. No value holds a quote, so a rewrite changes one field's content and never moves
// a quote; what it can change is whether the next field is an occurrence, because that
// depends on how this field ends. A field is known by the offset of its first byte, just
// after its opening quote. Only fields whose value some rewrite asks for are indexed.
class QuotedFields {
public:
    QuotedFields(QByteArrayView text, const QList<Utf8AttributeRewrite>& rewrites) : m_text(text)
    {
        for (const Utf8AttributeRewrite& rewrite : rewrites) {
            const qsizetype name = name_index(rewrite.name);
            m_wanted[name].insert(rewrite.old_value);
        }
        for (qsizetype n = 0; n < qsizetype(m_introducers.size()); ++n) {
            const QByteArray opening = m_introducers[n] + '"';
            for (qsizetype at = find_bytes(text, opening); at >= 0;
                 at = find_bytes(text, opening, at + 1)) {
                const qsizetype start = at + opening.size();
                const qsizetype end = text.indexOf('"', start);
                if (end < 0) {
                    break;
                }
                index_insert(n, text.sliced(start, end - start), start);
            }
        }
    }

    qsizetype name_index(QByteArrayView name)
    {
        for (qsizetype n = 0; n < qsizetype(m_introducers.size()); ++n) {
            if (m_introducers[n].chopped(1) == name) {
                return n;
            }
        }
        m_introducers.push_back(name.toByteArray() + '=');
        m_wanted.emplace_back();
        m_index.emplace_back();
        return qsizetype(m_introducers.size()) - 1;
    }

    void rewrite_first(qsizetype name, QByteArrayView old_value, const QByteArray& new_value)
    {
        const auto found = m_index[name].constFind(old_value);
        if (found == m_index[name].cend() || found->empty()) {
            return;
        }
        rewrite_field(*found->begin(), new_value);
    }

    void rewrite_at(qsizetype name, qsizetype start, QByteArrayView old_value,
                    const QByteArray& new_value)
    {
        if (start <= 0 || start > m_text.size() || m_text[start - 1] != '"' || end_of(start) < 0 ||
            !previous_ends_with(start, m_introducers[name]) || content(start) != old_value) {
            return;
        }
        rewrite_field(start, new_value);
    }

    QList<TextEdit> edits() const
    {
        QList<qsizetype> starts = m_changed.keys();
        std::sort(starts.begin(), starts.end());
        QList<TextEdit> edits;
        edits.reserve(starts.size());
        for (const qsizetype start : starts) {
            edits.append({start, end_of(start), m_changed.value(start)});
        }
        return edits;
    }

private:
    // The quote that closes the field, or -1 when none does (the text's last stretch).
    qsizetype end_of(qsizetype start) const { return m_text.indexOf('"', start); }

    QByteArrayView content(qsizetype start) const
    {
        if (const auto changed = m_changed.constFind(start); changed != m_changed.cend()) {
            return *changed;
        }
        return m_text.sliced(start, end_of(start) - start);
    }

    // Whether the field before the one that starts at `start` ends with `suffix`.
    bool previous_ends_with(qsizetype start, QByteArrayView suffix)
    {
        if (!m_changed.isEmpty()) {
            auto known = m_previous_start.constFind(start);
            if (known == m_previous_start.cend()) {
                const qsizetype quote = start >= 2 ? m_text.lastIndexOf('"', start - 2) : -1;
                known = m_previous_start.insert(start, quote + 1);
            }
            if (const auto changed = m_changed.constFind(*known); changed != m_changed.cend()) {
                return changed->endsWith(suffix);
            }
        }
        return m_text.first(start - 1).endsWith(suffix);
    }

    void index_insert(qsizetype name, QByteArrayView value, qsizetype start)
    {
        // Keyed by the wanted value itself, which outlives every change of the text.
        if (const auto wanted = m_wanted[name].constFind(value); wanted != m_wanted[name].cend()) {
            m_index[name][*wanted].insert(start);
        }
    }

    void index_erase(qsizetype name, QByteArrayView value, qsizetype start)
    {
        if (const auto found = m_index[name].find(value); found != m_index[name].end()) {
            found->erase(start);
        }
    }

    void rewrite_field(qsizetype start, const QByteArray& new_value)
    {
        const QByteArray previous = content(start).toByteArray();
        for (qsizetype n = 0; n < qsizetype(m_introducers.size()); ++n) {
            if (previous_ends_with(start, m_introducers[n])) {
                index_erase(n, previous, start);
                index_insert(n, new_value, start);
            }
        }
        m_changed.insert(start, new_value);

        const qsizetype next = end_of(start) + 1;
        if (next <= 0 || end_of(next) < 0) {
            return;
        }
        const QByteArrayView next_value = content(next);
        for (qsizetype n = 0; n < qsizetype(m_introducers.size()); ++n) {
            const bool was = previous.endsWith(m_introducers[n]);
            const bool is = new_value.endsWith(m_introducers[n]);
            if (was && !is) {
                index_erase(n, next_value, next);
            } else if (!was && is) {
                index_insert(n, next_value, next);
            }
        }
    }

    const QByteArrayView m_text;
    std::vector<QByteArray> m_introducers;  // "NAME=" for each name
    std::vector<QSet<QByteArrayView>> m_wanted;
    // Per name, the fields holding each wanted value, in document order.
    std::vector<QHash<QByteArrayView, std::set<qsizetype>>> m_index;
    QHash<qsizetype, QByteArray> m_changed;
    QHash<qsizetype, qsizetype> m_previous_start;
};

}  // namespace

QList<TextEdit> first_occurrence_edits(QByteArrayView content,
                                       const QList<Utf8AttributeRewrite>& rewrites)
{
    QuotedFields fields(content, rewrites);
    for (const Utf8AttributeRewrite& rewrite : rewrites) {
        Q_ASSERT(!rewrite.old_value.contains('"') && !rewrite.new_value.contains('"'));
        const qsizetype name = fields.name_index(rewrite.name);
        if (rewrite.at >= 0) {
            fields.rewrite_at(name, rewrite.at, rewrite.old_value, rewrite.new_value);
        } else {
            fields.rewrite_first(name, rewrite.old_value, rewrite.new_value);
        }
    }
    return fields.edits();
}

}  // namespace km::nml
