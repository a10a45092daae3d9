/*
 * Describes the superbill record to the generic record-kind classes: its data ID, service, key,
 * tables, captions and field lists. One TKelvaRecordKind, built on first use, feeds both the
 * lookup frame's constructor and the registrar at the end, which runs while the library loads. The
 * superbill editor reads the same object for its own fields, so a change to a field here reaches
 * that window too.
 */
#include "uSuperbillDataIncludeShared.h"

#include "uKelvaRecordKind.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TSuperbillSelectDataFrame, TKelvaRecordKindSelectDataFrame)

namespace {
QString SuperbillKindText(const char *Source) {
    return QCoreApplication::translate("uSuperbillDataIncludeShared", Source);
}
} // namespace

QString SuperbillDataIncludeShared::DataID() {
    return QStringLiteral("Superbills - Add/Edit");
}

const TKelvaRecordKind &SuperbillRecordKind() {
    // The lambda fills the record once, on the first call; later calls return the same object.
    // Being a function-local static, it is ready even when another file's static initializer asks
    // for it first.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = SuperbillDataIncludeShared::DataID();
        K.DisplayName = SuperbillKindText("Superbill");
        K.ServiceName = QStringLiteral("SuperbillSvc");
        K.KeyField = QStringLiteral("SUPERBILLID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = SuperbillKindText("Superbill Editor");
        K.EditorTable = QStringLiteral("SuperbillEditor");
        K.DatabaseTable = QStringLiteral("SUPRBILL");
        // Strings carry their length and integers 0; the 'T'/'F' flags are one-character strings.
        // The superbill editor looks up SUPERBILLNAME and SUPERBILLTITLE in this list and
        // dereferences the result, so those two must stay.
        K.EditorFields = {
            {QStringLiteral("SUPERBILLID"), F::ftInteger, 0, {}},
            {QStringLiteral("SUPERBILLNAME"), F::ftString, 50, SuperbillKindText("Description")},
            {QStringLiteral("SUPERBILLTITLE"), F::ftString, 30, SuperbillKindText("Title")},
            {QStringLiteral("SHOWDIAGNOSISEXPLAIN"), F::ftString, 1, {}},
            {QStringLiteral("SHOWREFERRAL"), F::ftString, 1, {}},
            {QStringLiteral("SHOWEXCUSE"), F::ftString, 1, {}},
            {QStringLiteral("SHOWSIGNATURE"), F::ftString, 1, {}},
            {QStringLiteral("SHOWRECALL"), F::ftString, 1, {}},
            {QStringLiteral("SHOWINSURANCEDETAILS"), F::ftString, 1, {}},
            {QStringLiteral("COMPACTFOOTER"), F::ftString, 1, {}},
            {QStringLiteral("LINETHICKNESS"), F::ftInteger, 0, {}},
            {QStringLiteral("HEADERSIZE"), F::ftInteger, 0, {}},
            {QStringLiteral("ITEMSIZE"), F::ftInteger, 0, {}},
            {QStringLiteral("ITEMSPACING"), F::ftInteger, 0, {}},
            {QStringLiteral("SUPERBILLINACTIVE"), F::ftString, 1, {}}};
        K.ManagerCaption = SuperbillKindText("Superbill Manager");
        K.ManagerTable = QStringLiteral("SuperbillManager");
        K.ManagerFields = {
            {QStringLiteral("SUPERBILLID"), F::ftInteger, 0, {}},
            {QStringLiteral("SUPERBILLNAME"), F::ftString, 50, SuperbillKindText("Description"),
             true},
            {QStringLiteral("SUPERBILLTITLE"), F::ftString, 30, SuperbillKindText("Title")},
            {QStringLiteral("SUPERBILLINACTIVE"), F::ftString, 1, SuperbillKindText("Inactive"),
             false, true}};
        // The flag is stored the negative way round: 'T' marks a definition that is out of use,
        // and a new one starts with 'F'.
        K.ActiveField = QStringLiteral("SUPERBILLINACTIVE");
        return K;
    }();
    return Kind;
}

TSuperbillSelectDataFrame::TSuperbillSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, SuperbillRecordKind()) {}

TSuperbillSelectDataFrame::~TSuperbillSelectDataFrame() = default;

namespace {
const TKelvaRecordKindRegistrar SuperbillRegistrar(SuperbillRecordKind());
} // namespace
