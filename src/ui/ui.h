#pragma once

// The window: theme, observable variables and custom controls.

#include "ui/rounded_button.h"
#include "ui/theme.h"
#include "ui/var.h"
