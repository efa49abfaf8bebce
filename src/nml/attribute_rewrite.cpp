#include "nml/attribute_rewrite.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <set>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace km::nml {

namespace {

// The text is seen as fields between double quotes. An occurrence of `NAME="value"` is a field
// whose previous field ends with `NAME=` and which is followed by a quote; no value holds a
// quote, so a rewrite changes one field's content and never moves a quote. What it can change
// is whether the next field is an occurrence, because that depends on how this field ends.
class QuotedFields {
public:
    QuotedFields(const QString& text, const QStringList& names) : m_text(text)
    {
        for (const QString& name : names) {
            m_introducers.append(name + u'=');
        }
        for (qsizetype i = text.indexOf(u'"'); i >= 0; i = text.indexOf(u'"', i + 1)) {
            m_quotes.push_back(i);
        }
        m_index.resize(m_introducers.size());
        for (qsizetype field = 1; field < last_field(); ++field) {
            for (qsizetype n = 0; n < m_introducers.size(); ++n) {
                if (introduces(content(field - 1), n)) {
                    m_index[n][content(field).toString()].insert(field);
                }
            }
        }
    }

    void rewrite_first(qsizetype name, const QString& old_value, const QString& new_value)
    {
        const auto found = m_index[name].find(old_value);
        if (found == m_index[name].end() || found->empty()) {
            return;
        }
        rewrite_field(*found->begin(), new_value);
    }

    // The field whose content starts at `offset` of the original text, if it is still an
    // occurrence of the name with that value.
    void rewrite_at(qsizetype name, qsizetype offset, const QString& old_value,
                    const QString& new_value)
    {
        const auto quote = std::lower_bound(m_quotes.begin(), m_quotes.end(), offset - 1);
        if (quote == m_quotes.end() || *quote != offset - 1) {
            return;
        }
        const qsizetype field = qsizetype(quote - m_quotes.begin()) + 1;
        if (field >= last_field() || !introduces(content(field - 1), name) ||
            content(field) != old_value) {
            return;
        }
        rewrite_field(field, new_value);
    }

    QString text() const
    {
        if (m_changed.isEmpty()) {
            return m_text;
        }
        QString result;
        result.reserve(m_text.size());
        for (qsizetype field = 0; field <= last_field(); ++field) {
            result += content(field);
            if (field < last_field()) {
                result += u'"';
            }
        }
        return result;
    }

private:
    // Gives a field new content, keeping the index true for it and for the field after it,
    // whose being an occurrence depends on how this one ends.
    void rewrite_field(qsizetype field, const QString& new_value)
    {
        const QString previous = content(field).toString();
        for (qsizetype n = 0; n < m_introducers.size(); ++n) {
            if (introduces(content(field - 1), n)) {
                move(n, field, previous, new_value);
            }
        }
        m_changed.insert(field, new_value);

        const qsizetype next = field + 1;
        if (next < last_field()) {
            const QString next_value = content(next).toString();
            for (qsizetype n = 0; n < m_introducers.size(); ++n) {
                const bool was = introduces(previous, n);
                const bool is = introduces(new_value, n);
                if (was && !is) {
                    m_index[n][next_value].erase(next);
                } else if (!was && is) {
                    m_index[n][next_value].insert(next);
                }
            }
        }
    }

    qsizetype last_field() const { return qsizetype(m_quotes.size()); }

    QStringView content(qsizetype field) const
    {
        if (const auto changed = m_changed.constFind(field); changed != m_changed.cend()) {
            return *changed;
        }
        const qsizetype start = field == 0 ? 0 : m_quotes[field - 1] + 1;
        const qsizetype end = field == last_field() ? m_text.size() : m_quotes[field];
        return QStringView(m_text).sliced(start, end - start);
    }

    // True when a field ending like this makes the next field a value of name n.
    bool introduces(QStringView field, qsizetype n) const
    {
        return field.endsWith(m_introducers[n]);
    }

    void move(qsizetype n, qsizetype field, const QString& from, const QString& to)
    {
        m_index[n][from].erase(field);
        m_index[n][to].insert(field);
    }

    const QString& m_text;
    QStringList m_introducers;  // "NAME=" for each name
    std::vector<qsizetype> m_quotes;
    QHash<qsizetype, QString> m_changed;
    // Per name, the fields holding each value, in document order.
    std::vector<QHash<QString, std::set<qsizetype>>> m_index;
};

}  // namespace

QString rewrite_first_occurrences(const QString& content, const QList<AttributeRewrite>& rewrites)
{
    QStringList names;
    for (const AttributeRewrite& rewrite : rewrites) {
        if (!names.contains(rewrite.name)) {
            names.append(rewrite.name);
        }
    }
    QuotedFields fields(content, names);
    for (const AttributeRewrite& rewrite : rewrites) {
        Q_ASSERT(!rewrite.old_value.contains(u'"') && !rewrite.new_value.contains(u'"'));
        const qsizetype name = names.indexOf(rewrite.name);
        if (rewrite.at >= 0) {
            fields.rewrite_at(name, rewrite.at, rewrite.old_value, rewrite.new_value);
        } else {
            fields.rewrite_first(name, rewrite.old_value, rewrite.new_value);
        }
    }
    return fields.text();
}

}  // namespace km::nml
