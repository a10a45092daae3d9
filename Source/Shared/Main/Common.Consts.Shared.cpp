/*
 * Builds the shared code tables for sex, race, ethnicity and relationship, and ties their lifetime
 * to that of the module. Each table's constructor adds items made of a stored code, a caption and
 * an enum value, and keeps the result of each Add in a named member. TCommonConsts creates the
 * four tables, and a file-level object at the end asks the factory to set up the instance on load
 * and to free it on unload.
 */
#include "Common.Consts.Shared.h"

#include <QCoreApplication>

// Explicit instantiation emits the template members in this module, and KVCORE_EXPORT makes them
// available to others.
template class KVCORE_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TSex>;
template class KVCORE_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TRace>;
template class KVCORE_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TEthnicity>;
template class KVCORE_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TRelationship>;
template class KVCORE_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TDiagnosisCodeType>;
// The factory is instantiated here as well, next to the object below that starts and ends its
// instance.
template class KVCORE_EXPORT ZOLT::ConstHelper::TZOLTConstsFactory<TCommonConsts>;

namespace {

// The sex, race and ethnicity captions are translatable; the relationship captions are not.
QString Tr(const char *Text) {
    // The text doubles as the key in this context, so "Declined To Specify" and "Declined to
    // Specify" are two separate entries for a translator.
    return QCoreApplication::translate("Common.Consts.Shared", Text);
}

} // namespace

TSexConsts::TSexConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Unknown(Add(QStringLiteral("U"), Tr("Unknown"), TSex::sexUnknown))
    , Male(Add(QStringLiteral("M"), Tr("Male"), TSex::sexMale))
    , Female(Add(QStringLiteral("F"), Tr("Female"), TSex::sexFemale)) {}

TSexConsts::~TSexConsts() = default;

// "A" is Asian, so American Indian or Alaska Native is stored as "I".
TRaceConsts::TRaceConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Unknown(Add(QStringLiteral("U"), Tr("Unknown"), TRace::raceUnknown))
    , DeclinedToSpecify(
          Add(QStringLiteral("D"), Tr("Declined To Specify"), TRace::raceDeclinedToSpecify))
    , AmericanIndianOrAlaskaNative(Add(QStringLiteral("I"), Tr("American Indian or Alaska Native"),
                                       TRace::raceAmericanIndianOrAlaskaNative))
    , Asian(Add(QStringLiteral("A"), Tr("Asian"), TRace::raceAsian))
    , BlackOrAfricanAmerican(Add(QStringLiteral("B"), Tr("Black or African American"),
                                 TRace::raceBlackOrAfricanAmerican))
    , NativeHawaiianOrOtherPacificIslander(Add(QStringLiteral("H"),
                                               Tr("Native Hawaiian or Other Pacific Islander"),
                                               TRace::raceNativeHawaiianOrOtherPacificIslander))
    , White(Add(QStringLiteral("W"), Tr("White"), TRace::raceWhite)) {}

TRaceConsts::~TRaceConsts() = default;

// Codes can be read only together with their table: "H" is Hispanic or Latino here, Native
// Hawaiian or Other Pacific Islander in the race table and Self among the relationships.
TEthnicityConsts::TEthnicityConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , HispanicOrLatino(
          Add(QStringLiteral("H"), Tr("Hispanic or Latino"), TEthnicity::ethHispanicOrLatino))
    , NotHispanicOrLatino(Add(QStringLiteral("N"), Tr("Not Hispanic or Latino"),
                              TEthnicity::ethNotHispanicOrLatino))
    , Unknown(Add(QStringLiteral("U"), Tr("Unknown"), TEthnicity::ethUnknown))
    ,
    // Lower-case "to", unlike the race table's caption.
    DeclinedToSpecify(
        Add(QStringLiteral("D"), Tr("Declined to Specify"), TEthnicity::ethDeclinedToSpecify)) {}

TEthnicityConsts::~TEthnicityConsts() = default;

// Apart from "U", the codes are not initials but run from "A" for Mother to "H" for Self, so "F"
// is Daughter and not Father.
TRelationshipConsts::TRelationshipConsts(TZOLTConsts *Owner)
    : TZOLTConstItemTypedList(Owner)
    , Unknown(Add(QStringLiteral("U"), QStringLiteral("Unknown"), TRelationship::reUnknown))
    , Mother(Add(QStringLiteral("A"), QStringLiteral("Mother"), TRelationship::reMother))
    , Father(Add(QStringLiteral("B"), QStringLiteral("Father"), TRelationship::reFather))
    , Grandmother(
          Add(QStringLiteral("C"), QStringLiteral("Grandmother"), TRelationship::reGrandmother))
    , Grandfather(
          Add(QStringLiteral("D"), QStringLiteral("Grandfather"), TRelationship::reGrandfather))
    , Son(Add(QStringLiteral("E"), QStringLiteral("Son"), TRelationship::reSon))
    , Daughter(Add(QStringLiteral("F"), QStringLiteral("Daughter"), TRelationship::reDaughter))
    , Spouse(Add(QStringLiteral("G"), QStringLiteral("Spouse"), TRelationship::reSpouse))
    , Self(Add(QStringLiteral("H"), QStringLiteral("Self"), TRelationship::reSelf)) {}

TRelationshipConsts::~TRelationshipConsts() = default;

// Each table receives this object as its owner while it is still being built. A table's
// constructor may therefore rely on the base part alone, not on the members for tables that come
// later.
TCommonConsts::TCommonConsts()
    : Sex(new TSexConsts(this))
    , Race(new TRaceConsts(this))
    , Ethnicity(new TEthnicityConsts(this))
    , Relationship(new TRelationshipConsts(this)) {}

TCommonConsts::~TCommonConsts() = default;

namespace {

// Exists for its constructor and destructor only. The order in which static objects of different
// source files are built is not fixed by C++, so their constructors cannot count on this one
// having run.
struct TCommonConstsUnit {
    TCommonConstsUnit() { TZOLTConstsFactory<TCommonConsts>::InitInstance(); }
    // Pairs with InitInstance above and runs when the module's static objects are destroyed;
    // references to the tables must not be used after that.
    ~TCommonConstsUnit() { TZOLTConstsFactory<TCommonConsts>::FreeInstance(); }
} CommonConstsUnit;

} // namespace
