#pragma once

#include "uChartsConsts.h"

#include "uZOLTConstHelper.h"

#include <QString>

#include <initializer_list>
#include <memory>

// The codes of reading definitions (table CHREADDF): what the database and the stored formulas
// hold, each with the caption a user sees. One TReadDefConsts lives from its first use until
// the module unloads.

class TReadDefTypes : public TZOLTConstListStr {
public:
    TReadDefTypes();
    ~TReadDefTypes() override;
    TZOLTConstItemStr *const Vital;
    TZOLTConstItemStr *const Lab;
};

class TReadDefDataTypes : public TZOLTConstListStr {
public:
    TReadDefDataTypes();
    ~TReadDefDataTypes() override;
    TZOLTConstItemStr *const Numeric;
    TZOLTConstItemStr *const Text;
    TZOLTConstItemStr *const Date;
};

class TReadDefCriteriaSex : public TZOLTConstListStr {
public:
    TReadDefCriteriaSex();
    ~TReadDefCriteriaSex() override;
    TZOLTConstItemStr *const Male;
    TZOLTConstItemStr *const Female;
    TZOLTConstItemStr *const All;
};

class TReadDefAgeUnits : public TZOLTConstListStr {
public:
    TReadDefAgeUnits();
    ~TReadDefAgeUnits() override;
    TZOLTConstItemStr *const Months;
    TZOLTConstItemStr *const Years;
};

// The standard vitals a definition may map to (MAPVALUE, six characters each).
class THardcodedVitalTypes : public TZOLTConstListStr {
public:
    THardcodedVitalTypes();
    ~THardcodedVitalTypes() override;
    TZOLTConstItemStr *const Height;
    TZOLTConstItemStr *const Weight;
    TZOLTConstItemStr *const BMI;
    TZOLTConstItemStr *const HeadCircumference;
    TZOLTConstItemStr *const BPDiastolic;
    TZOLTConstItemStr *const BPSystolic;
};

// No standard labs yet.
class THardcodedLabTypes : public TZOLTConstListStr {
public:
    THardcodedLabTypes();
    ~THardcodedLabTypes() override;
};

class THardcodedDefTypes : public TZOLTConst {
public:
    THardcodedDefTypes();
    ~THardcodedDefTypes() override;
    THardcodedVitalTypes Vital;
    THardcodedLabTypes Lab;
};

// The patient facts a formula may name besides readings: "{AGE}" and "{SEX}" when stored,
// "{Age}" and "{Sex}" as shown.
class TReadDefAutoCalcDefinitionIDs : public TZOLTConstListStr {
public:
    TReadDefAutoCalcDefinitionIDs();
    ~TReadDefAutoCalcDefinitionIDs() override;
    TZOLTConstItemStr *const Age;
    TZOLTConstItemStr *const Sex;
};

class TReadDefAutoCalcScriptTypes : public TZOLTConstListStr {
public:
    TReadDefAutoCalcScriptTypes();
    ~TReadDefAutoCalcScriptTypes() override;
    TZOLTConstItemStr *const Simple;
    TZOLTConstItemStr *const Complex;
};

class TReadDefAutoCalc : public TZOLTConst {
public:
    TReadDefAutoCalc();
    ~TReadDefAutoCalc() override;
    TReadDefAutoCalcDefinitionIDs StandardDefIDs;
    TReadDefAutoCalcScriptTypes ScriptTypes;
};

class TReadDefConsts : public TZOLTConst {
public:
    TReadDefConsts();
    ~TReadDefConsts() override;

private:
    TChartsConstsLife FLife{"TReadDefConsts"};

public:
    TReadDefTypes DefTypes;
    TReadDefDataTypes DataTypes;
    TReadDefCriteriaSex CriteriaSex;
    TReadDefAgeUnits AgeUnits;
    THardcodedDefTypes Hardcoded;
    TReadDefAutoCalc AutoCalc;
};

// The kinds of definition a caller asks for: vitals, labs or both.
enum class TReadDefItemType { rdVital, rdLab };

class TReadDefItemTypes {
public:
    constexpr TReadDefItemTypes() = default;
    constexpr TReadDefItemTypes(std::initializer_list<TReadDefItemType> Types) {
        for (const TReadDefItemType Type : Types)
            FBits |= Bit(Type);
    }
    constexpr bool Contains(TReadDefItemType Type) const { return FBits & Bit(Type); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool operator==(const TReadDefItemTypes &) const = default;

private:
    static constexpr unsigned Bit(TReadDefItemType Type) { return 1u << unsigned(Type); }
    unsigned FBits = 0;
};

namespace uReadDefinitionIncludeShared {
// The one instance, made on first use; never null while the module is loaded.
TReadDefConsts *ReadDefConsts();
// The module's unload: the next call makes a new one.
void FreeReadDefConsts();
} // namespace uReadDefinitionIncludeShared

// The reading tables and the columns the windows name.
namespace ReadDefTables {
inline constexpr char Definitions[] = "CHREADDF";
inline constexpr char Groups[] = "CHREADGP";
inline constexpr char Values[] = "CHREADVL";
inline constexpr char VitalGroups[] = "CHVTGRP";
inline constexpr char VitalGroupLinks[] = "CHVTLINK";
} // namespace ReadDefTables

// The data IDs (also the permission keys) of definitions and vital groups.
namespace ReadDefDataIDs {
inline constexpr char ReadDefinitions[] = "Vital/Lab Readings";
inline constexpr char VitalGroups[] = "Vital Groups";
} // namespace ReadDefDataIDs

// What the definition and group windows tell the open windows; the first parameter a
// TGUIDNotifier with the record's ID.
namespace ReadDefMessages {
inline constexpr int DefinitionSaved = 110;
inline constexpr int DefinitionDeleted = 111;
inline constexpr int GroupSaved = 173;
inline constexpr int GroupDeleted = 174;
// To every open window.
void Send(int Msg, const QString &ID);
} // namespace ReadDefMessages
