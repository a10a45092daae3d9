#pragma once

#include "KVLibGlobal.h"
#include "uFrameRecordMultiSelect.h"

#include <QString>

class TZOLTAbstractQuery;

// "Pharmacies Selected": a list of pharmacies other windows embed; callers read the chosen ones
// from memList (PharmacyID, PharmacyName).
class KVLIB_EXPORT TfraPharmacyMultiSelect : public TfraRecordMultiSelect {
    Q_OBJECT
    KV_CLASS(TfraPharmacyMultiSelect, TfraRecordMultiSelect)

public:
    explicit TfraPharmacyMultiSelect(TComponent *AOwner);
    ~TfraPharmacyMultiSelect() override;

    // The pharmacy's row read from Pharmacy: its list row refreshed, or appended; nothing when
    // the pharmacy is gone.
    void AddOrUpdatePharmacy(const QString &PharmacyID);
    // 17 refreshes a listed pharmacy, 79 takes it away; Param1 is a TGUIDNotifier of its ID.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    // The pharmacy manager's chosen rows, one call each.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    void AddToListClick() override;
    void EditClick() override;

    TZOLTAbstractQuery *qryPharmacy = nullptr;
};
