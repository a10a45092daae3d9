/*
 * Pairs the letters stored for a patient's details with the captions shown for them, one table for
 * each kind of detail. A table's constructor tells its base how many items to expect and adds them
 * one by one, keeping a pointer to each so that code can name an item instead of a letter.
 * PatientConstsShared makes one object that holds the four tables by value and gives every caller
 * the same pointer. A letter has meaning only within its table: L is Self among the relationships
 * and Separated among the marital statuses.
 */
#include "uPatientIncludeShared.h"

#include <QCoreApplication>

#include <memory>

namespace {

// The captions of the first three tables are translatable; the preferences' are not.
QString Tr(const char *Text) {
    // The lookup runs while a table is being built, so a translator must be installed before the
    // first use; the text already handed to AddItem does not follow a later change of language.
    return QCoreApplication::translate("uPatientIncludeShared", Text);
}

} // namespace

// The number given to the base matches the AddItem calls below, here five. Members are initialised
// in the order the header declares them, so that order, not this list's, decides the order of the
// items.
TPatientConstsSharedEmploymentStatus::TPatientConstsSharedEmploymentStatus()
    : TZOLTConstListStr(5)
    , Employed(AddItem(QStringLiteral("E"), Tr("Employed")))
    , FullTimeStudent(AddItem(QStringLiteral("F"), Tr("Full-Time Student")))
    , PartTimeStudent(AddItem(QStringLiteral("P"), Tr("Part-Time Student")))
    , Retired(AddItem(QStringLiteral("R"), Tr("Retired")))
    , Unemployed(AddItem(QStringLiteral("U"), Tr("Unemployed"))) {}

TPatientConstsSharedEmploymentStatus::~TPatientConstsSharedEmploymentStatus() = default;

TPatientConstsSharedRelationshipToInsured::TPatientConstsSharedRelationshipToInsured()
    : TZOLTConstListStr(4)
    , Child(AddItem(QStringLiteral("C"), Tr("Child")))
    , Other(AddItem(QStringLiteral("O"), Tr("Other")))
    , Myself(AddItem(QStringLiteral("L"), Tr("Self")))
    , Spouse(AddItem(QStringLiteral("S"), Tr("Spouse"))) {}

TPatientConstsSharedRelationshipToInsured::~TPatientConstsSharedRelationshipToInsured() = default;

TPatientConstsSharedMaritalStatus::TPatientConstsSharedMaritalStatus()
    : TZOLTConstListStr(6)
    , Divorced(AddItem(QStringLiteral("D"), Tr("Divorced")))
    , Married(AddItem(QStringLiteral("M"), Tr("Married")))
    , Single(AddItem(QStringLiteral("S"), Tr("Single")))
    , Unknown(AddItem(QStringLiteral("U"), Tr("Unknown")))
    , Widowed(AddItem(QStringLiteral("W"), Tr("Widowed")))
    , Separated(AddItem(QStringLiteral("L"), Tr("Separated"))) {}

TPatientConstsSharedMaritalStatus::~TPatientConstsSharedMaritalStatus() = default;

TPatientConstsSharedConfedentialCommPrefs::TPatientConstsSharedConfedentialCommPrefs()
    : TZOLTConstListStr(4)
    , NoPreference(AddItem(QStringLiteral("N"), QStringLiteral("No Preference")))
    , PatientPortal(AddItem(QStringLiteral("W"), QStringLiteral("Patient Portal")))
    , Phone(AddItem(QStringLiteral("P"), QStringLiteral("Phone")))
    , Mail(AddItem(QStringLiteral("M"), QStringLiteral("Mail"))) {}

TPatientConstsSharedConfedentialCommPrefs::~TPatientConstsSharedConfedentialCommPrefs() = default;

TPatientConstsShared::TPatientConstsShared() = default;

TPatientConstsShared::~TPatientConstsShared() = default;

// Freed with the library that holds the unit, as the unit's finalisation would.
TPatientConstsShared *PatientConstsShared() {
    // The static owns the tables, so callers borrow the pointer and must not delete it.
    static std::unique_ptr<TPatientConstsShared> Slot;
    if (!Slot)
        Slot = std::make_unique<TPatientConstsShared>();
    return Slot.get();
}
