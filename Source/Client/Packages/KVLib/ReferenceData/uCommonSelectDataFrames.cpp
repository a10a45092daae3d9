/*
 * Gives four lookup frames the data ID of the list each one shows, and keeps the permissions for
 * users and groups registered while the library is loaded. The state, group and payor ID group
 * frames add nothing but that ID. The user frame also stores the custom data of its rows:
 * DoBeforeProcessResult empties the store, OnCustomData appends one parsed map per call, and
 * CustomDataValue reads the map at KeyIndex(). The indexes match only if the clearing comes first
 * and OnCustomData then runs once per row, in row order.
 */
#include "uCommonSelectDataFrames.h"

#include "uZOLTPermissions.h"

#include "RTL/Strings.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TStateSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TGroupSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TPayorIDGroupSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TUserSelectDataFrame, TZOLTSelectDataImageEditFrame)

namespace {

// The users' and groups' data are rights of their own, each with the modify bits; their data
// IDs are the framework's shared ones.
struct TCommonSelectDataRegistrar {
    // The object declared with this type is static, so this runs as the library loads and the
    // destructor as it goes.
    TCommonSelectDataRegistrar() {
        ZOLTPermissionsMasterList()->AddPermissionModify(
            QStringLiteral("USER"), QCoreApplication::translate("uCommonSelectDataFrames", "User"));
        ZOLTPermissionsMasterList()->AddPermissionModify(
            QStringLiteral("GROUPS"),
            QCoreApplication::translate("uCommonSelectDataFrames", "Groups"));
    }
    ~TCommonSelectDataRegistrar() {
        ZOLTPermissionsMasterList()->RemovePermission(QStringLiteral("GROUPS"));
        ZOLTPermissionsMasterList()->RemovePermission(QStringLiteral("USER"));
    }
} CommonSelectDataRegistrar;

} // namespace

TStateSelectDataFrame::TStateSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TStateSelectDataFrame::~TStateSelectDataFrame() = default;
QString TStateSelectDataFrame::DataID() const {
    return QStringLiteral("STATES");
}

TGroupSelectDataFrame::TGroupSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TGroupSelectDataFrame::~TGroupSelectDataFrame() = default;
QString TGroupSelectDataFrame::DataID() const {
    return QStringLiteral("GROUPS");
}

TPayorIDGroupSelectDataFrame::TPayorIDGroupSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TPayorIDGroupSelectDataFrame::~TPayorIDGroupSelectDataFrame() = default;
QString TPayorIDGroupSelectDataFrame::DataID() const {
    return QStringLiteral("PAYORIDGROUP");
}

TUserSelectDataFrame::TUserSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataImageEditFrame(AOwner) {}
TUserSelectDataFrame::~TUserSelectDataFrame() = default;
QString TUserSelectDataFrame::DataID() const {
    return QStringLiteral("USER");
}

void TUserSelectDataFrame::DoBeforeProcessResult() {
    // Without this a second filling would append behind the old maps, and KeyIndex() would pick a
    // user of the earlier result.
    FParsed.clear();
}

void TUserSelectDataFrame::OnCustomData(const QString &CustomData) {
    TStringList Lines;
    Lines.SetText(CustomData);
    // A line "DTLID=42" becomes the entry DTLID with the value 42. A line without a name is
    // skipped, and of two lines with the same name the later one wins.
    QMap<QString, QString> Values;
    for (int i = 0; i < Lines.Count(); ++i)
        if (const QString Name = Lines.Names(i); !Name.isEmpty())
            Values.insert(Name, Lines.ValueFromIndex(i));
    // Appended even when no line gave a pair, since a missing map would shift each later row by
    // one.
    FParsed.append(Values);
}

QString TUserSelectDataFrame::CustomDataValue(const QString &Name) const {
    // QList::value gives an empty map for an index outside the list, negative ones included, so
    // the result is then an empty text. Name is matched with its case.
    return FParsed.value(KeyIndex()).value(Name);
}
