#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace km::nml {

// What the arrows and the type-in field of the time row's controls do to their values, apart
// from the widgets. Pure; any thread.

/// The text of a nudge stepped by `delta`: empty text counts as 0, and the result is decimal
/// ("" stepped by -1 is "-1"). Nothing when the text is not a whole number or the step would
/// leave the 64-bit range, and the step then does nothing.
std::optional<QString> stepped_nudge(const QString& text, int delta);

/// A track count stepped by `delta`, kept within 1 to nml::MAX_TRACKS.
int stepped_track_count(int value, int delta);

/// The track count that typed text commits: the number it holds (digits of any script),
/// brought within 1 to nml::MAX_TRACKS; the committed value when it holds no number or one
/// beyond the int range.
int committed_track_count(QStringView typed, int committed);

}  // namespace km::nml
