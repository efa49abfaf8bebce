#pragma once

// Fake names: cleaning track names, rule-based and AI names, the API key store and the one
// dispatch that turns a method id into a list of names.

#include "names/ai_answer.h"
#include "names/ai_client.h"
#include "names/ai_prompt.h"
#include "names/ai_repair.h"
#include "names/ai_settings.h"
#include "names/api_key_store.h"
#include "names/editor_names.h"
#include "names/name_dispatch.h"
#include "names/name_methods.h"
#include "names/rule_names.h"
#include "names/service_check.h"
#include "names/swap_tables.h"
#include "names/track_name_cleaning.h"
