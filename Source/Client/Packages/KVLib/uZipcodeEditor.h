#pragma once

#include "KVLibGlobal.h"

#include <QString>

class QWidget;

// The zip-code lookup of the address editors. The zip-code service is not on this system yet:
// every code that could be looked up (5 or 9 characters, the first five used) answers "not
// found", without offering to add it; other lengths answer false at once. City and State are
// left empty on false, so callers clear what they show.
KVLIB_EXPORT bool LookUpZipcode(QWidget *Owner, const QString &Zipcode, bool AskToAdd,
                                QString &State, QString &City);
