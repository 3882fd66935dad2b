#pragma once
#include <string>

#include "services/Analytics.h"
#include "services/AndroidNotifications.h"
#include "services/Sound.h"
