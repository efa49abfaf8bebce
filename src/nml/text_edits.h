#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>

namespace km::nml {

/// Where pieces of a text go as they are made: a file being written, or a buffer.
using ByteSink = std::function<void(QByteArrayView piece)>;

/// One change to a text given as UTF-8 bytes: the bytes from `start` up to `end` of the
/// original become `text`. A mockup is its history with a list of these made, so the many
/// megabytes that stay as they are never need a copy of their own.
struct TextEdit {
    qsizetype start = 0;
    qsizetype end = 0;
    QByteArray text;
};

/// The text with its edits made. The edits are sorted by start and do not overlap. Pure.
QByteArray apply_edits(QByteArrayView text, const QList<TextEdit>& edits);

/// Gives the text with its edits made to `out`, piece by piece, in order.
void write_edited(QByteArrayView text, const QList<TextEdit>& edits, const ByteSink& out);

}  // namespace km::nml
