/*
 * Builds the code lists for reading definitions, pairing each code with a translated caption, and
 * holds them in one instance made on demand. The list constructors add their items to the base
 * list and keep the returned pointers as named members. FreeReadDefConsts destroys the instance,
 * so a pointer got from ReadDefConsts must not be kept past that call. Send is separate from the
 * lists and announces a changed record to the open windows.
 */
#include "uReadDefinitionIncludeShared.h"

#include "uZOLTForm.h"
#include "ZOLT.DB.Lib.h"

#include <QCoreApplication>

namespace {

// Translation happens while the lists are being built, so a translator installed later changes no
// caption until the instance is freed and made again.
QString RdConstText(const char *Source) {
    return QCoreApplication::translate("uReadDefinitionIncludeShared", Source);
}

std::unique_ptr<TReadDefConsts> &ReadDefConstsSlot() {
    // A function-local static is set up on the first call, so the slot is ready even if another
    // static object asks for it during start-up.
    static std::unique_ptr<TReadDefConsts> Consts;
    return Consts;
}

} // namespace

// The base list exists before the members are initialized, so AddItem can be called here. Items
// are added in the order the header declares the members, not the order written here.
TReadDefTypes::TReadDefTypes()
    : Vital(AddItem(QStringLiteral("V"), RdConstText("Vital")))
    , Lab(AddItem(QStringLiteral("L"), RdConstText("Lab"))) {}
TReadDefTypes::~TReadDefTypes() = default;

TReadDefDataTypes::TReadDefDataTypes()
    : Numeric(AddItem(QStringLiteral("N"), RdConstText("Numeric")))
    , Text(AddItem(QStringLiteral("T"), RdConstText("Text")))
    , Date(AddItem(QStringLiteral("D"), RdConstText("Date"))) {}
TReadDefDataTypes::~TReadDefDataTypes() = default;

TReadDefCriteriaSex::TReadDefCriteriaSex()
    : Male(AddItem(QStringLiteral("M"), RdConstText("Male only")))
    , Female(AddItem(QStringLiteral("F"), RdConstText("Female only")))
    , All(AddItem(QStringLiteral("A"), RdConstText("All"))) {}
TReadDefCriteriaSex::~TReadDefCriteriaSex() = default;

// Codes are unique only within their own list: "M" means months here but male in
// TReadDefCriteriaSex, so a stored code must be looked up in the list of its column.
TReadDefAgeUnits::TReadDefAgeUnits()
    : Months(AddItem(QStringLiteral("M"), RdConstText("months")))
    , Years(AddItem(QStringLiteral("Y"), RdConstText("years"))) {}
TReadDefAgeUnits::~TReadDefAgeUnits() = default;

THardcodedVitalTypes::THardcodedVitalTypes()
    : Height(AddItem(QStringLiteral("HEIGHT"), RdConstText("Height")))
    , Weight(AddItem(QStringLiteral("WEIGHT"), RdConstText("Weight")))
    , BMI(AddItem(QStringLiteral("BDYMAS"), RdConstText("BMI")))
    , HeadCircumference(AddItem(QStringLiteral("HDCIRC"), RdConstText("Head Circumference")))
    , BPDiastolic(AddItem(QStringLiteral("BPDIAS"), RdConstText("BP Diastolic")))
    , BPSystolic(AddItem(QStringLiteral("BPSYST"), RdConstText("BP Systolic"))) {}
THardcodedVitalTypes::~THardcodedVitalTypes() = default;

THardcodedLabTypes::THardcodedLabTypes() = default;
THardcodedLabTypes::~THardcodedLabTypes() = default;

THardcodedDefTypes::THardcodedDefTypes() = default;
THardcodedDefTypes::~THardcodedDefTypes() = default;

TReadDefAutoCalcDefinitionIDs::TReadDefAutoCalcDefinitionIDs()
    : Age(AddItem(QStringLiteral("AGE"), RdConstText("Age")))
    , Sex(AddItem(QStringLiteral("SEX"), RdConstText("Sex"))) {}
TReadDefAutoCalcDefinitionIDs::~TReadDefAutoCalcDefinitionIDs() = default;

TReadDefAutoCalcScriptTypes::TReadDefAutoCalcScriptTypes()
    : Simple(AddItem(QStringLiteral("S"), RdConstText("Simple")))
    , Complex(AddItem(QStringLiteral("C"), RdConstText("Complex"))) {}
TReadDefAutoCalcScriptTypes::~TReadDefAutoCalcScriptTypes() = default;

TReadDefAutoCalc::TReadDefAutoCalc() = default;
TReadDefAutoCalc::~TReadDefAutoCalc() = default;

TReadDefConsts::TReadDefConsts() = default;
TReadDefConsts::~TReadDefConsts() = default;

TReadDefConsts *uReadDefinitionIncludeShared::ReadDefConsts() {
    std::unique_ptr<TReadDefConsts> &Held = ReadDefConstsSlot();
    // The slot is empty on first use and again after FreeReadDefConsts; both cases build a fresh
    // set.
    if (!Held)
        Held = std::make_unique<TReadDefConsts>();
    return Held.get();
}

void uReadDefinitionIncludeShared::FreeReadDefConsts() {
    // Does nothing when no instance was ever made.
    ReadDefConstsSlot().reset();
}

void ReadDefMessages::Send(int Msg, const QString &ID) {
    // The notifier lives on this stack frame and travels as an address cast to an integer.
    // Receivers must cast it back to TGUIDNotifier and copy the ID if they need it after the call.
    TGUIDNotifier Notifier;
    Notifier.ID = ID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
}
