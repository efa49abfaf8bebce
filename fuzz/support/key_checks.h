#pragma once

#include <QString>

namespace km::fuzz {

/// Checks what a track key's path must be: under the volume root always, and, for a key
/// that key_stays_on_volume passes, still inside its own volume's folder once "." and ".."
/// are resolved, so nothing made from it can land elsewhere on the disk.
void check_key_path(const QString& key);

}  // namespace km::fuzz
