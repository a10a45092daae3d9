#pragma once

#include "uZOLTPlugInManager.h"

#include "RTL/Interfaces.h"

#include <QString>

// What the test program and the test modules agree on.
namespace KVTestPlugIns {
// The item type all of them contribute to.
inline constexpr char ItemType[] = "5D1E0C2B7A9F4E3C8B6A5F4E3D2C1B0A";
inline constexpr char CheckListIDA[] = "A11CE00000000000000000000000000A";
inline constexpr char CheckListIDB[] = "B0B0000000000000000000000000000B";
} // namespace KVTestPlugIns

// Asked of an item's object: which file made it and how often that file's items ran.
class ITestPlugInProbe : public virtual IInterface {
public:
    KV_INTERFACE_ID("{6A0C7E52-3B1D-4F8A-9C2E-5D7B1A3F9E04}")
    virtual QString Tag() = 0;
    virtual int ExecuteCount() = 0;
    virtual QString LastCustomStrData() = 0;
};
