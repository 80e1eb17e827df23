// The other half of the cycle: a part that includes its owner.
#pragma once

#include "platform/scene/Owner.h"
