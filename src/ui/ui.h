#pragma once

// The window: theme, observable variables and custom controls.

#include "ui/arrow_label.h"
#include "ui/control_steps.h"
#include "ui/hold_repeat.h"
#include "ui/nudge_control.h"
#include "ui/rounded_button.h"
#include "ui/theme.h"
#include "ui/track_count_control.h"
#include "ui/var.h"
