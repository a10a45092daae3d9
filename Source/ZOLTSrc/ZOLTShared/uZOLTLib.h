#pragma once

#include "KVCoreGlobal.h"
