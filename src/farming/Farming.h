#pragma once
// Farming mode: strikes, elements, the location strip, rage and chests.
#include "farming/Chests.h"
#include "farming/ClickController.h"
#include "farming/Element.h"
#include "farming/ElementsMapper.h"
#include "farming/Location.h"
#include "farming/MiningControll.h"
#include "farming/RageStatic.h"
#include "farming/SceneData.h"
