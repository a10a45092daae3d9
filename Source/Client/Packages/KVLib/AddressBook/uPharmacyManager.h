#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"
#include "uPharmacyDataIncludeShared.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTPopupForm.h"
#include "uZOLTSelectDataManagerFrame.h"

#include <QString>

#include <memory>

class IZOLTSearchSelectResult;
class TInspectorPickRow;
class TInspectorTextRow;
class TPharmacyManagerSearch;
class TPharmacyMasterManagerSearch;

// "Pharmacy Manager": the practice's pharmacies found by the server's PharmacyManager from a
// search structure, with the phone and extension, the one-line address and whether the network
// knows the pharmacy worked out per row. Opened by GetFaxRecipient it hands every chosen row's
// name and fax number to the caller.
class KVLIB_EXPORT TfrmPharmacyManager final : public TfrmKelvaRecordKindManager,
                                               public IFaxRecipientPlugInIntf,
                                               public IZOLTPlugInItemIntf {
    Q_OBJECT
    KV_CLASS(TfrmPharmacyManager, TfrmKelvaRecordKindManager)
    KV_INTERFACES(TfrmKelvaRecordKindManager, IFaxRecipientPlugInIntf, IZOLTPlugInItemIntf)

public:
    explicit TfrmPharmacyManager(TComponent *AOwner);
    ~TfrmPharmacyManager() override;

    // PHARMACYNAME of the current result row.
    QString PharmacyName() const;
    void GetFaxRecipient(QWidget *ParentForm, TFaxRecipientCallback Callback) override;
    // The current row as a fax recipient: its name, and its fax number as shown, empty when it
    // has none; false without a row.
    bool CurrentFaxRecipient(QString &Name, QString &FaxNumber) const;

    TInspectorTextRow *rowName = nullptr;
    TInspectorTextRow *rowStreet = nullptr;
    TInspectorTextRow *rowCity = nullptr;
    TInspectorTextRow *rowState = nullptr;
    TInspectorTextRow *rowZipcode = nullptr;
    TInspectorTextRow *rowNCPDPID = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;
    TInspectorPickRow *rowFavoriteStatus = nullptr;
    TInspectorPickRow *rowSurescriptsStatus = nullptr;
    TInspectorPickRow *rowPharmacyType = nullptr;

    const TPharmacyManagerSearch *Search() const { return FSearch.get(); }

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;

private:
    std::unique_ptr<TPharmacyManagerSearch> FSearch;
};

// "Pharmacy Master List": the network's directory, read only.
class KVLIB_EXPORT TfrmPharmacyMasterManager final : public TfrmKelvaRecordKindManager {
    Q_OBJECT
    KV_CLASS(TfrmPharmacyMasterManager, TfrmKelvaRecordKindManager)

public:
    explicit TfrmPharmacyMasterManager(TComponent *AOwner);
    ~TfrmPharmacyMasterManager() override;

    TInspectorTextRow *rowName = nullptr;
    TInspectorTextRow *rowStreet = nullptr;
    TInspectorTextRow *rowCity = nullptr;
    TInspectorTextRow *rowZipcode = nullptr;
    TInspectorTextRow *rowNCPDPID = nullptr;
    TInspectorPickRow *rowActiveStatus = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;

private:
    std::unique_ptr<TPharmacyMasterManagerSearch> FSearch;
};

// The master list's phone: the masked phone, then a blank, an "x" unless the extension starts
// with one already (in either case), and the extension.
KVLIB_EXPORT QString PharmacyMasterPhoneText(const QString &Phone, const QString &Extension);

// A pharmacy chosen through the pharmacy manager.
class KVLIB_EXPORT TPharmacySelectFrame : public TZOLTSelectDataManagerFrame {
    Q_OBJECT
    KV_CLASS(TPharmacySelectFrame, TZOLTSelectDataManagerFrame)

public:
    explicit TPharmacySelectFrame(TComponent *AOwner);
    ~TPharmacySelectFrame() override;
    QString DataID() const override;
    bool IsInteger() const override { return false; }
    QString GetDataName(TForm *SearchForm) override;
};

// "Select Pharmacy": a pharmacy select frame popped up under its frame.
class KVLIB_EXPORT TfrmPharmacySelectFrameForm : public TZOLTPopupForm {
    Q_OBJECT
    KV_CLASS(TfrmPharmacySelectFrameForm, TZOLTPopupForm)

public:
    explicit TfrmPharmacySelectFrameForm(TComponent *AOwner);
    ~TfrmPharmacySelectFrameForm() override;
    static TfrmPharmacySelectFrameForm *CreateAndPopup(TPharmacySelectFrame *Frame);

    TPharmacySelectFrame *Frame() const { return FFrame; }

private:
    TPharmacySelectFrame *FFrame = nullptr;
};

// A pharmacy manager in select mode (no automatic results), one or several rows for Result.
KVLIB_EXPORT bool SelectPharmacy(QWidget *ParentForm, IZOLTSearchSelectResult *Result);
KVLIB_EXPORT bool MultiSelectPharmacy(QWidget *ParentForm, IZOLTSearchSelectResult *Result);
KVLIB_EXPORT void ManagePharmaciesMDI(QWidget *ParentForm);
KVLIB_EXPORT void ManagePharmacyMasterMDI(QWidget *ParentForm);
