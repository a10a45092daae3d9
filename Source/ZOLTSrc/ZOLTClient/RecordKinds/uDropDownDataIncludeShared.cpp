/*
 * Describes the drop-down values as a record kind: one descriptor, built on the first call of
 * DropDownRecordKind() and shared by reference afterwards, names the service, tables, key and
 * fields. The field names come from the single TFields object, so descriptor, editor and tables
 * spell them alike. A static registrar at the end of the unit asks for the descriptor during
 * static initialisation, which builds it and enters its data IDs and permission.
 */
#include "uDropDownDataIncludeShared.h"

#include "uKelvaRecordKind.h"

#include <QCoreApplication>

namespace {

QString sDropDownValue() {
    return QCoreApplication::translate("uDropDownDataIncludeShared", "Dropdown Value");
}
QString sDropDownType() {
    return QCoreApplication::translate("uDropDownDataIncludeShared", "Dropdown Type");
}

} // namespace

namespace DropDownDataIncludeShared {

QString DataID() {
    return QStringLiteral("DROPDOWN");
}

QString TypeDataID() {
    return QStringLiteral("DROPDOWNTYPE");
}

const TFields &Fields() {
    static const TFields Result;
    return Result;
}

} // namespace DropDownDataIncludeShared

const TKelvaRecordKind &DropDownRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        const DropDownDataIncludeShared::TFields &F = DropDownDataIncludeShared::Fields();
        TKelvaRecordKind K;
        K.DataID = DropDownDataIncludeShared::DataID();
        K.DisplayName = sDropDownValue();
        K.ServiceName = QStringLiteral("DropDownSvc");
        K.KeyField = F.DropDownID;
        K.KeyType = TKelvaRecordKeyType::rkkString;
        K.EditorCaption = QCoreApplication::translate("uDropDownEditor", "Value Editor");
        K.EditorTable = QStringLiteral("DropDownEditor");
        K.DatabaseTable = QStringLiteral("DropDown");
        // Fields with an empty caption are declared in the table but get no control, so the value,
        // at most 200 characters, is the one edit of the default layout.
        K.EditorFields = {{F.DropDownID, TFieldType::ftString, 32, {}},
                          {F.DropDownTypeID, TFieldType::ftString, 32, {}},
                          {F.UserID, TFieldType::ftInteger, 0, {}},
                          {F.DropDownValue, TFieldType::ftString, 200,
                           QCoreApplication::translate("uDropDownEditor", "Value")}};
        K.ManagerCaption = QCoreApplication::translate("uDropDownManager", "Dropdown Data Manager");
        K.ManagerTable = QStringLiteral("DropDownManager");
        K.ManagerFields = {{F.DropDownID, TFieldType::ftString, 32, {}},
                           {F.DropDownValue, TFieldType::ftString, 200,
                            QCoreApplication::translate("uDropDownManager", "Description")}};
        K.RelatedDataIDs = {{DropDownDataIncludeShared::TypeDataID(), sDropDownType()}};
        return K;
    }();
    return Kind;
}

namespace {
// The descriptor is complete before this object is, so it is destroyed after it; the registrar's
// destructor still reads it.
const TKelvaRecordKindRegistrar DropDownRegistrar(DropDownRecordKind());
} // namespace
