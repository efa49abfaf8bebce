#include "names/swap_tables.h"

using namespace Qt::Literals::StringLiterals;

namespace km::names {

}  // namespace km::names
