/*
 * Builds the two record kinds that describe the POS and TOS code collections and registers both
 * while the library loads. CollectionKind derives field, table and caption names from the prefix,
 * so the two sides keep the same shape. Each accessor holds its kind in a function-local static,
 * and the registrars at the end go through the accessors, so they and later callers share one
 * object per side.
 */
#include "uPOSTOSDataIncludeShared.h"

#include "uKelvaRecordKind.h"

#include <QCoreApplication>

namespace {

QString POSTOSText(const char *Source) {
    return QCoreApplication::translate("uPOSTOSDataIncludeShared", Source);
}

// The two sides differ only in their prefix and display name.
TKelvaRecordKind CollectionKind(const QString &Prefix, const QString &DataID,
                                const QString &DisplayName) {
    // With "POS" the key field becomes POSCODECOLLECTIONID, the editor table
    // POSCodeCollectionEditor and the database table POSCOLL.
    const QString ID = Prefix + QStringLiteral("CODECOLLECTIONID");
    const QString Name = Prefix + QStringLiteral("CODECOLLECTIONNAME");
    const QString Inactive = Prefix + QStringLiteral("CODECOLLECTIONINACTIVE");
    TKelvaRecordKind K;
    K.DataID = DataID;
    K.DisplayName = DisplayName;
    K.ServiceName = QStringLiteral("POSTOSSvc");
    K.KeyField = ID;
    K.KeyType = TKelvaRecordKeyType::rkkInteger;
    K.EditorCaption = Prefix + POSTOSText(" Code Collection Editor");
    K.EditorTable = Prefix + QStringLiteral("CodeCollectionEditor");
    K.DatabaseTable = Prefix + QStringLiteral("COLL");
    K.EditorFields = {
        {ID, TFieldType::ftInteger, 0, {}},
        {Name, TFieldType::ftString, 50, Prefix + POSTOSText(" Code Collection Name")},
        {Inactive, TFieldType::ftString, 1, {}}};
    K.ManagerCaption = Prefix + POSTOSText(" Manager");
    K.ManagerTable = Prefix + QStringLiteral("CodeCollectionManager");
    K.ManagerFields = {
        {ID, TFieldType::ftInteger, 0, {}},
        {Name, TFieldType::ftString, 50, Prefix + POSTOSText(" Code Collection Name")},
        {Inactive, TFieldType::ftString, 1, POSTOSText("Inactive"), false, true}};
    // The flag reads the other way round from the member's name: the collection editor writes 'F'
    // here for a new, active collection.
    K.ActiveField = Inactive;
    return K;
}

} // namespace

QString POSTOSDataIncludeShared::POSDataID() {
    return QStringLiteral("POS Codes");
}

QString POSTOSDataIncludeShared::TOSDataID() {
    return QStringLiteral("TOS Codes");
}

const TKelvaRecordKind &POSCodeCollectionRecordKind() {
    // Built on the first call, so a static initializer in another source file may ask for it
    // before this file's own have run.
    static const TKelvaRecordKind Kind =
        CollectionKind(QStringLiteral("POS"), POSTOSDataIncludeShared::POSDataID(),
                       POSTOSText("POS Code Collection"));
    return Kind;
}

const TKelvaRecordKind &TOSCodeCollectionRecordKind() {
    static const TKelvaRecordKind Kind =
        CollectionKind(QStringLiteral("TOS"), POSTOSDataIncludeShared::TOSDataID(),
                       POSTOSText("TOS Code Collection"));
    return Kind;
}

namespace {
const TKelvaRecordKindRegistrar POSRegistrar(POSCodeCollectionRecordKind());
const TKelvaRecordKindRegistrar TOSRegistrar(TOSCodeCollectionRecordKind());
} // namespace
