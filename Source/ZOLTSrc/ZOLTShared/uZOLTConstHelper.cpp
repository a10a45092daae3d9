#include "uZOLTConstHelper.h"
