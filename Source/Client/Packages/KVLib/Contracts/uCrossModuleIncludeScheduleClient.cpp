/*
 * Holds the out-of-line destructor of the scheduling pass object.
 */
#include "uCrossModuleIncludeScheduleClient.h"

TSchedulingPlugInPassObj::~TSchedulingPlugInPassObj() = default;
