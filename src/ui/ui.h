#pragma once

// The window: theme, observable variables, custom controls, the layout with the AI services
// window, the controller with its main loop, and file selection with the end estimate.

#include "ui/ai_services_dialog.h"
#include "ui/app.h"
#include "ui/arrow_label.h"
#include "ui/click_frame.h"
#include "ui/command_values.h"
#include "ui/dialogs.h"
#include "ui/drop_zone.h"
#include "ui/header_icon.h"
#include "ui/hold_repeat.h"
#include "ui/host_seams.h"
#include "ui/lanczos.h"
#include "ui/layout_helpers.h"
#include "ui/log_view.h"
#include "ui/nudge_control.h"
#include "ui/pane_text.h"
#include "ui/rounded_button.h"
#include "ui/theme.h"
#include "ui/track_count_control.h"
#include "ui/var.h"
#include "ui/window_button.h"
#include "ui/window_geometry.h"
