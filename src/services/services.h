#pragma once

// The AI services and the settings: the HTTPS transport, the clients of the three services
// and their model lists, the check of a service, and the settings file that holds keys,
// models and choices.

#include "services/ai_client.h"
#include "services/ai_settings.h"
#include "services/api_key_store.h"
#include "services/model_lists.h"
#include "services/service_check.h"
