#pragma once

#include "KVLibGlobal.h"

#include <QString>

#include <array>

// The kinds of conversion formula and the fixed unit codes a unit's MAPVALUE may take.
struct KVLIB_EXPORT UnitConsts {
    struct ConversionScriptType {
        static constexpr const char *Simple = "S";  // an expression in X giving Y
        static constexpr const char *Complex = "C"; // a whole script
    };
    struct THardcodedUnit {
        const char *Code;
        const char *Name;
    };
    static constexpr std::array<THardcodedUnit, 7> HardcodedUnits = {{
        {"INCHES", "Inches"},
        {"FEET", "Feet"},
        {"CENTIMETERS", "Centimeters"},
        {"METERS", "Meters"},
        {"POUNDS", "Pounds"},
        {"KILOGRAMS", "Kilograms"},
        {"KILOGRAMSPERMETERSSQUARED", "kg/m^2"},
    }};
    // The data ID of units and their conversions, and the permission that edits them.
    static constexpr const char *DataID = "Units of Measure";
};
