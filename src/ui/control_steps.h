#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace km::ui {

// What the arrows and the type-in field of the time row's controls do to their values, apart
// from the widgets. Pure; any thread.

/// Reads an optionally signed decimal whole number (digits of any script), ignoring white
/// space around it. Nothing for any other text, or one that does not fit in 64 bits.
std::optional<qint64> parse_whole_number(QStringView text);

/// The text of a nudge stepped by `delta`: empty text counts as 0, and the result is decimal
/// ("" stepped by -1 is "-1"). Nothing when the text is not a whole number or the step would
/// leave the 64-bit range, and the step then does nothing.
std::optional<QString> stepped_nudge(const QString& text, int delta);

/// A track count stepped by `delta`: never below 1, no upper bound but the int range.
int stepped_track_count(int value, int delta);

/// The track count that typed text commits: the number it holds, raised to 1 when below 1;
/// the committed value when it holds no number or one beyond the int range.
int committed_track_count(QStringView typed, int committed);

}  // namespace km::ui
