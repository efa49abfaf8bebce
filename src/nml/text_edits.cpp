/*
 * Makes a sorted list of replacements in a text, either into one buffer or piece by piece into a
 * sink.
 */
#include "nml/text_edits.h"

namespace km::nml {

namespace {

template <class Sink>
void for_each_piece(QByteArrayView text, const QList<TextEdit>& edits, Sink&& sink)
{
    qsizetype copied = 0;
    for (const TextEdit& edit : edits) {
        // Positions refer to the original text. An edit that starts before the previous one ended
        // would make this length negative, hence the sorted, non-overlapping lists.
        sink(text.sliced(copied, edit.start - copied));
        sink(QByteArrayView(edit.text));
        copied = edit.end;
    }
    sink(text.sliced(copied));
}

}  // namespace

QByteArray apply_edits(QByteArrayView text, const QList<TextEdit>& edits)
{
    qsizetype size = text.size();
    for (const TextEdit& edit : edits) {
        // Replacing 2 bytes with 5 adds 3, so the reserved size is the exact final one.
        size += edit.text.size() - (edit.end - edit.start);
    }
    QByteArray result;
    result.reserve(size);
    for_each_piece(text, edits, [&result](QByteArrayView piece) { result.append(piece); });
    return result;
}

void write_edited(QByteArrayView text, const QList<TextEdit>& edits, const ByteSink& out)
{
    for_each_piece(text, edits, [&out](QByteArrayView piece) {
        if (!piece.isEmpty()) {
            out(piece);
        }
    });
}

}  // namespace km::nml
