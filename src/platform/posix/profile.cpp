// placeholder until the profile engine lands
#include "platform/platform.h"
