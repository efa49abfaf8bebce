#pragma once

#include <QString>

namespace km::fuzz {

/// Checks what every cleaned track name must be, since it becomes a link's file name: none of
/// the nine characters a file name cannot hold, no underscore, no run of "-" or of blanks,
/// no white space at either end.
void check_clean_name(const QString& name);

}  // namespace km::fuzz
