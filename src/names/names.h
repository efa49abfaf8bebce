#pragma once

// Fake names: cleaning track names, rule-based and AI names, and the one dispatch that turns
// a method id into a list of names. The AI services' clients and the settings store live in
// services/ and come along, as before.

#include "names/ai_answer.h"
#include "names/ai_names.h"
#include "names/ai_prompt.h"
#include "names/ai_repair.h"
#include "names/editor_names.h"
#include "names/name_dispatch.h"
#include "names/name_methods.h"
#include "names/rule_names.h"
#include "names/swap_tables.h"
#include "names/track_name_cleaning.h"
#include "services/services.h"
