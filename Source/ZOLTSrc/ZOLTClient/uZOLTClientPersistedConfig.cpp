/*
 * An empty configuration object; constructing and destroying it does nothing further.
 */
#include "uZOLTClientPersistedConfig.h"

TZOLTClientPersistedConfig::TZOLTClientPersistedConfig() = default;
TZOLTClientPersistedConfig::~TZOLTClientPersistedConfig() = default;
