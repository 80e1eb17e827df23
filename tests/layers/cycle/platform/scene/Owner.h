// One half of the smallest include cycle: the depcycles check must refuse it.
#pragma once

#include "platform/scene/Part.h"
