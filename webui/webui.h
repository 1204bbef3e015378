#pragma once

// All that a screen needs, except script.h, which brings in the JSON library.

#include "webui/hooks.h"
#include "webui/html.h"
#include "webui/window.h"
