#pragma once

#include "KVTestLib_Intf.h"

// Every member of two people, nested address and tags included, expected alike.
void ExpectSamePerson(const TClinicPerson &a, const TClinicPerson &b);
