/*
 * Turns the stored codes of filed documents into captions and registers the permissions to sign
 * and unsign. Captions are reached in two ways: through the item lists held by the shared
 * ObjectConsts() object, and through two functions that look only at a code's first letter. The
 * two ways keep separate tables, so a caption changed in one has to be changed in the other. The
 * permissions are not tied to either; a static registrar object receives one function that adds
 * them and one that removes them.
 */
#include "uObjectIncludeShared.h"

#include "uZOLTPermissions.h"
#include "uZOLTPlugInClientHelper.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>

namespace {
QString ObjFilingText(const char *Source) {
    return QCoreApplication::translate("uObjectIncludeShared", Source);
}

// The caption of the code's first letter, upper-cased, among the pairs given.
QString ObjCodeNameOfFirstLetter(const QString &Code,
                                 std::initializer_list<std::pair<char, const char *>> Names) {
    // An empty code gives the null character, which matches none of the letters passed below, and
    // so ends as "Unknown". A code "signed" gives 'S' and hence "Signed".
    const QChar First = Code.isEmpty() ? QChar() : Code.at(0).toUpper();
    for (const auto &[Letter, Name] : Names)
        if (First == QLatin1Char(Letter))
            return ObjFilingText(Name);
    return ObjFilingText("Unknown");
}
} // namespace

// The items are added in the member initialisers, once the base list exists. Each caption is
// translated at that moment, so a translator installed later does not change it.
TObjectConstsFolderTypes::TObjectConstsFolderTypes()
    : TZOLTConstListInt(3)
    , FilingCabinet(AddItem(1, ObjFilingText("Filing Cabinet")))
    , Chart(AddItem(2, ObjFilingText("Chart")))
    , Billing(AddItem(3, ObjFilingText("Billing"))) {}

TObjectConstsFolderTypes::~TObjectConstsFolderTypes() = default;

TObjectConstsObjectStatuses::TObjectConstsObjectStatuses()
    : TZOLTConstListStr(4)
    , NotSigned(AddItem(QStringLiteral("N"), ObjFilingText("Not Signed")))
    , PartiallySigned(AddItem(QStringLiteral("P"), ObjFilingText("Partially Signed")))
    , Signed(AddItem(QStringLiteral("S"), ObjFilingText("Signed")))
    , Discarded(AddItem(QStringLiteral("D"), ObjFilingText("Discarded"))) {}

TObjectConstsObjectStatuses::~TObjectConstsObjectStatuses() = default;

TObjectConstsActionsTaken::TObjectConstsActionsTaken()
    : TZOLTConstListStr(4)
    , Signed(AddItem(QStringLiteral("S"), ObjFilingText("Signed")))
    , Routed(AddItem(QStringLiteral("R"), ObjFilingText("Routed")))
    , Filed(AddItem(QStringLiteral("F"), ObjFilingText("Filed")))
    , Created(AddItem(QStringLiteral("C"), ObjFilingText("Created"))) {}

TObjectConstsActionsTaken::~TObjectConstsActionsTaken() = default;

TObjectConsts::TObjectConsts() = default;

TObjectConsts::~TObjectConsts() = default;

TObjectConsts &ObjectConsts() {
    static const std::unique_ptr<TObjectConsts> Instance = std::make_unique<TObjectConsts>();
    return *Instance;
}

QString GetObjectStatusName(const QString &Code) {
    return ObjCodeNameOfFirstLetter(
        Code, {{'N', "Not Signed"}, {'P', "Partially Signed"}, {'S', "Signed"}});
}

QString GetActionTakenName(const QString &Code) {
    return ObjCodeNameOfFirstLetter(
        Code, {{'C', "Created"}, {'F', "Filed"}, {'R', "Routed"}, {'S', "Signed"}});
}

namespace {

const TZOLTPlugInRegistrar SignPermissions(
    [] {
        // std::pair turns the character arrays into pointers, so both entries have one type in
        // spite of their different lengths.
        for (const auto &[ID, Name] : {std::pair{SignObjectsPermission, "Sign Objects"},
                                       std::pair{UnsignObjectsPermission, "Unsign Objects"}}) {
            // The try stands inside the loop, so a failure to add the first permission is logged
            // and the second is still attempted.
            try {
                ZOLTPermissionsMasterList()->AddPermissionExecute(QString::fromLatin1(ID),
                                                                  QString::fromLatin1(Name));
            } catch (const Exception &E) {
                qWarning("%s", qPrintable(E.Message()));
            }
        }
    },
    [] {
        ZOLTPermissionsMasterList()->RemovePermission(QString::fromLatin1(SignObjectsPermission));
        ZOLTPermissionsMasterList()->RemovePermission(QString::fromLatin1(UnsignObjectsPermission));
    });

} // namespace
