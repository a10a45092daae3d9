#pragma once

#include "RTL/KVRtlGlobal.h"

// The root of the class library's objects: what a string list's Objects, an event's Sender and
// an owned list hold. Destroyed through the base.
class KVRTL_EXPORT TObject
{
public:
    TObject() = default;
    TObject(const TObject &) = default;
    TObject &operator=(const TObject &) = default;
    virtual ~TObject();
};
