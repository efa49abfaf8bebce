#pragma once

#include <QString>

namespace km::nml {

// How a path typed, pasted or dropped as text becomes the path of a file. Pure; any thread.

/// A raw path cleaned: white space removed from both ends, then every single and double
/// quote at either end (any number, any mix), then each backslash before a blank dropped, as
/// a shell escapes it ("My\ Sets" becomes "My Sets").
QString clean_input_path(const QString& raw);

/// The path in the text of a drop: trimmed, one pair of braces around the whole removed (how
/// a drop quotes a path that holds blanks), then cleaned as above.
QString dropped_text_path(const QString& data);

/// Whether a path names a history playlist by its ending ".nml", in any letter case.
bool is_nml_path(const QString& path);

}  // namespace km::nml
