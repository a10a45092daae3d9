#pragma once

#include "KVLibGlobal.h"

#include <QString>

class TKelDBIDComboBox;

// The user types: a one-character code in Users.UserType, a name in the windows.

// Replaces the box's codes with P, N, Q, R, B, S, T, O and its shown names with theirs, in that
// order.
KVLIB_EXPORT void FillUserTypeComboBox(TKelDBIDComboBox *Box);
// The name for the code's first character, upper-cased; "Unknown" for an empty or unknown code.
KVLIB_EXPORT QString GetUserTypeName(const QString &Code);
