#pragma once

// The engine's vocabulary, which all game code speaks without a prefix.

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Event.h"
#include "engine/base/Nullable.h"
#include "engine/base/OrderedMap.h"
#include "engine/content/Asset.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayerMask.h"

using namespace engine;
