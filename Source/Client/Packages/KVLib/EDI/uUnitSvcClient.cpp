/*
 * Describes the unit of measure as a record kind and gives typed access to its server service.
 * UnitRecordKind builds one description of keys, tables, fields and captions. The select frame
 * takes it in its constructor and a registrar at the end of the code takes it at load, so a change
 * there reaches both. TUnitSvcClient stands apart from this: it binds its base class to the
 * service name and returns the typed interface.
 */
#include "uUnitSvcClient.h"

#include "uKelvaRecordKind.h"
#include "uUnitConsts.h"

#include "KVSvrCore_Intf.h"

#include "RTL/Strings.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TUnitSvcClient, TZOLTROSvcClientDataModule)
KV_DEFINE_CLASS(TUnitSelectDataFrame, TKelvaRecordKindSelectDataFrame)

namespace {
QString UnitKindText(const char *Source) {
    return QCoreApplication::translate("uUnitSvcClient", Source);
}
} // namespace

// Built inside the function on the first call and kept until the program ends. Static initializers
// may therefore call it in any order, and the returned reference stays valid for those who keep
// it.
const TKelvaRecordKind &UnitRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QLatin1String(UnitConsts::DataID);
        K.DisplayName = UnitKindText("Unit of Measure");
        K.ServiceName = QStringLiteral("UnitSvc");
        K.KeyField = QStringLiteral("UNITID");
        K.KeyType = TKelvaRecordKeyType::rkkString;
        K.EditorCaption = UnitKindText("Unit Editor");
        K.EditorTable = QStringLiteral("UnitEditor");
        K.DatabaseTable = QStringLiteral("Units");
        K.EditorFields = {
            {QStringLiteral("UNITID"), F::ftString, 32, {}},
            {QStringLiteral("UNITNAME"), F::ftString, 50, UnitKindText("Unit")},
            {QStringLiteral("UNITNAMESHORT"), F::ftString, 10, UnitKindText("Abbreviation")},
            {QStringLiteral("UNITINACTIVE"), F::ftString, 1, {}},
            {QStringLiteral("PARSESCRIPT"), F::ftMemo, 0, {}},
            {QStringLiteral("FORMATSCRIPT"), F::ftMemo, 0, {}},
            {QStringLiteral("MAPVALUE"), F::ftString, 32, UnitKindText("Map Value"), false, false,
             [](TStrings &Codes, TStrings &Captions) {
                 // Codes and Captions are parallel lists, so each entry must be added to both. The
                 // empty code comes first, which puts the first hardcoded unit at index 1 in each.
                 Codes.Add(QString());
                 Captions.Add(UnitKindText("< None >"));
                 for (const UnitConsts::THardcodedUnit &Unit : UnitConsts::HardcodedUnits) {
                     Codes.Add(QLatin1String(Unit.Code));
                     Captions.Add(QLatin1String(Unit.Name));
                 }
             }}};
        K.ManagerCaption = UnitKindText("Unit Manager");
        K.ManagerTable = QStringLiteral("UnitManager");
        K.ManagerFields = {{QStringLiteral("UNITID"), F::ftString, 32, {}},
                           {QStringLiteral("UNITNAME"), F::ftString, 50, UnitKindText("Unit")},
                           {QStringLiteral("UNITINACTIVE"), F::ftString, 1,
                            UnitKindText("Inactive"), false, true}};
        K.ActiveField = QStringLiteral("UNITINACTIVE");
        return K;
    }();
    return Kind;
}

TUnitSvcClient::TUnitSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("UnitSvc")) {}

TUnitSvcClient::~TUnitSvcClient() = default;

TInterfacePtr<IUnitSvc> TUnitSvcClient::UnitSvc() const {
    return Svc<IUnitSvc>();
}

TUnitSelectDataFrame::TUnitSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, UnitRecordKind()) {}

TUnitSelectDataFrame::~TUnitSelectDataFrame() = default;

namespace {
// Runs during static initialization, before main in a program that links this in directly.
const TKelvaRecordKindRegistrar UnitKindRegistrar(UnitRecordKind());
} // namespace
