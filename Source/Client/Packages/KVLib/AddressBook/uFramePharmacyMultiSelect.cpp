/*
 * Keeps a list of chosen pharmacies that the user fills from the pharmacy search. Each pick
 * arrives as an ID and is looked up in the database before its row is added or refreshed, so the
 * row is filled from the stored record. Messages from the rest of the program refresh or remove
 * rows already listed.
 */
#include "uFramePharmacyMultiSelect.h"

#include "uPharmacyEditor.h"
#include "uPharmacyManager.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfraPharmacyMultiSelect, TfraRecordMultiSelect)

namespace {

QString PhmsText(const char *Source) {
    return QCoreApplication::translate("uFramePharmacyMultiSelect", Source);
}

TfraRecordMultiSelect::TLayout PharmacyListLayout() {
    return {PhmsText("Pharmacies Selected"),
            PhmsText("Select Pharmacy"),
            PhmsText("Add To List"),
            PhmsText("Remove From List"),
            PhmsText("Edit Pharmacy"),
            true,
            false,
            PhmsText("No pharmacies are currently selected.  Click the \"Add to List\" button to "
                     "select at least one pharmacy."),
            QStringLiteral("PharmacyID"),
            {{"PharmacyID", TFieldType::ftString, 32}, {"PharmacyName", TFieldType::ftString, 50}},
            {{"PharmacyName", PhmsText("Pharmacy Name")}}};
}

} // namespace

TfraPharmacyMultiSelect::TfraPharmacyMultiSelect(TComponent *AOwner)
    : TfraRecordMultiSelect(AOwner, PharmacyListLayout()) {
    qryPharmacy = new TZOLTAbstractQuery(this);
    qryPharmacy->SetName(QStringLiteral("qryPharmacy"));
    // The columns carry the names of the layout's fields, since AddOrUpdateRow fills the row from
    // this query.
    qryPharmacy->SQL()->SetText(QStringLiteral("SELECT PharmacyID, PharmacyName FROM Pharmacy\n"
                                               "WHERE PharmacyID = :PharmacyID"));
}

TfraPharmacyMultiSelect::~TfraPharmacyMultiSelect() = default;

void TfraPharmacyMultiSelect::AddOrUpdatePharmacy(const QString &PharmacyID) {
    // A pharmacy deleted since it was chosen is skipped.
    if (ZOLTLookupQuery(*qryPharmacy, {{QStringLiteral("PharmacyID"), Variant(PharmacyID)}}, false))
        AddOrUpdateRow(PharmacyID, *qryPharmacy);
}

void TfraPharmacyMultiSelect::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                          TZOLTMessageParam Param2) {
    TfraRecordMultiSelect::HandMessage(Sender, Msg, Param1, Param2);
    // Param1 is read as a TGUIDNotifier below, which holds just for these two messages and needs a
    // non-null pointer.
    if ((Msg != 17 && Msg != 79) || !Param1)
        return;
    const QString ID = reinterpret_cast<const TGUIDNotifier *>(Param1)->ID;
    // Without the KeyInList test, message 17 about a pharmacy nobody chose would add it to the
    // list.
    if (Msg == 17 && KeyInList(ID))
        AddOrUpdatePharmacy(ID);
    else if (Msg == 79)
        RemoveKey(ID);
}

void TfraPharmacyMultiSelect::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                     TZOLTSearchCancel &) {
    AddOrUpdatePharmacy(ID.AsString());
}

void TfraPharmacyMultiSelect::AddToListClick() {
    // The picks come back through ZOLTSearchSelectResult, one ID per call.
    MultiSelectPharmacy(GetParentForm(), SearchReceiver());
}

void TfraPharmacyMultiSelect::EditClick() {
    // With no current row the key is empty and no editor opens.
    if (const QString ID = CurrentKeyText(); !ID.isEmpty())
        EditPharmacyMDI(ID, GetParentForm());
}
