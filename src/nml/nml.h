#pragma once

// The history playlist text: track list and file-name conventions, playlist length rewrite,
// start-time nudges and end-time naming, the end estimate, and the steps of the counts
// and nudges a DJ sets. Everything works on text; the text is never parsed
// into a document tree, so all that is not changed stays byte for byte.

#include "nml/attribute_rewrite.h"
#include "nml/collection_locations.h"
#include "nml/control_steps.h"
#include "nml/end_estimate.h"
#include "nml/file_names.h"
#include "nml/history_check.h"
#include "nml/history_tracks.h"
#include "nml/input_path.h"
#include "nml/mockup_dates.h"
#include "nml/mockup_mark.h"
#include "nml/playlist_entries.h"
#include "nml/playlist_stats.h"
#include "nml/playlists_section.h"
#include "nml/text_edits.h"
#include "nml/time_nudges.h"
#include "nml/xml_escape.h"
