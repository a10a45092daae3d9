#include "uZOLTLib.h"
