// Precompiled once for every test: the library set and the test
// frameworks.
#pragma once

#include "KelvaPch.h"

#include <QtCore/QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
