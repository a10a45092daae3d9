#pragma once

#include "KVLibGlobal.h"
#include "uKelvaEditorDA.h"

#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TClaimProfileSelectDataFrame;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;
class TEDIProfileSelectDataFrame;
class TfraCustomFieldValueEditorFrame;
class TfrmZOLTRichViewEditSubform;
class TInsuranceGroupSelectDataFrame;
class TKelDBIDComboBox;
class TPOSCodeCollectionSelectDataFrame;
class TProviderNumberTypeSelectDataFrame;
class TTOSCodeCollectionSelectDataFrame;
class TZOLTFormHandler;
class TZOLTSelectDataFrame;

// "Insurance Editor": one insurance company with its addresses, phone numbers and electronic
// addresses, group, default co-payment, claim options for paper and electronic filing, payor
// IDs per payor ID group, comments, custom fields, eligibility EDI profile and the pages of
// editor plug-ins. The company and its rows go to the insurance service in one apply: all of
// it or nothing. Registered as the editor of "Insurance Companies".
class KVLIB_EXPORT TfrmInsuranceEditor final : public TfrmKelvaEditorDA {
    Q_OBJECT
    KV_CLASS(TfrmInsuranceEditor, TfrmKelvaEditorDA)

public:
    explicit TfrmInsuranceEditor(TComponent *AOwner);
    ~TfrmInsuranceEditor() override;

    static bool IsMDISizable() { return true; }
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteInsurance, for a key of at least 1.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    QString NeedDataID() override;
    QString NeedDataName(bool Capitalised) override;
    QString NeedTableName() override;
    // The detail tables for the company, every payor ID group listed, the plug-ins told.
    void OpenDatasets() override;
    // The claim options in the order the user fixes them; each problem shows at its control on
    // the Claim Options page.
    bool CheckValidity() override;
    void SaveChanges() override;

    // -- the list actions (buttons and pop-up menus)
    void AddAddress();
    void EditAddress();
    // After "Are you sure you wish to delete this mailing address?"; the claim address deleted
    // leaves CLAIMADDRESSID empty.
    void DeleteAddress();
    void SetMailingAddress();
    void AddPhoneNumber();
    void EditPhoneNumber();
    void DeletePhoneNumber();
    void SetMainPhoneNumber();
    void AddElectronicAddress();
    void EditElectronicAddress();
    void DeleteElectronicAddress();
    // "Page >>": the next page, wrapping.
    void NextPage();
    // Shows the comments or custom fields page's editor, made the first time.
    void PageShown(int Index);

    // The window set of the contact editors this editor opens.
    TZOLTFormHandler *ChildFormHandler() const { return FChildForms.get(); }
    // The rich-text comments editor; nullptr until the Comments page was first shown.
    TfrmZOLTRichViewEditSubform *CommentsEditor() const { return FComments; }

    TDAMemDataTable *tblAddresses = nullptr;
    TDAMemDataTable *tblPhoneNumbers = nullptr;
    TDAMemDataTable *tblElectronicAddresses = nullptr;
    TDAMemDataTable *tblPayorIDs = nullptr;
    TDAMemDataTable *tblPayorIDGroups = nullptr;
    TDataSource *dsrAddresses = nullptr;
    TDataSource *dsrPhoneNumbers = nullptr;
    TDataSource *dsrElectronicAddresses = nullptr;
    TDataSource *dsrPayorIDs = nullptr;

    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabClaimOptions = nullptr;
    QWidget *tabComments = nullptr;
    QWidget *tabCustomFields = nullptr;
    QWidget *tabEDI = nullptr;
    QPushButton *bbnNextPage = nullptr;

    // Information
    TDBEdit *edtInsuranceName = nullptr;
    TDBEdit *edtMailingName = nullptr;
    TKelDBIDComboBox *cbxInsuranceType = nullptr;
    QTreeWidget *lvwAddresses = nullptr;
    QTreeWidget *lvwPhoneNumbers = nullptr;
    QTreeWidget *lvwElectronicAddresses = nullptr;
    // The lists' empty texts.
    QLabel *lblNoAddresses = nullptr;
    QLabel *lblNoPhoneNumbers = nullptr;
    QLabel *lblNoElectronicAddresses = nullptr;
    QAction *actAddAddress = nullptr;
    QAction *actEditAddress = nullptr;
    QAction *actDeleteAddress = nullptr;
    QAction *actSetMailingAddress = nullptr;
    QAction *actAddPhoneNumber = nullptr;
    QAction *actEditPhoneNumber = nullptr;
    QAction *actDeletePhoneNumber = nullptr;
    QAction *actSetMainPhoneNumber = nullptr;
    QAction *actAddElectronicAddress = nullptr;
    QAction *actEditElectronicAddress = nullptr;
    QAction *actDeleteElectronicAddress = nullptr;
    TInsuranceGroupSelectDataFrame *sdfInsuranceGroup = nullptr;
    QRadioButton *rbnPercent = nullptr;
    QRadioButton *rbnDollarAmount = nullptr;
    TDBEdit *edtDefaultCopay = nullptr;
    QCheckBox *chkInactive = nullptr;

    // Claim Options
    QCheckBox *chkAcceptAssignment = nullptr;
    QCheckBox *chkLabProceduresReqReferral = nullptr;
    TKelDBIDComboBox *cbxSignaturesPatient = nullptr;
    TKelDBIDComboBox *cbxSignaturesDoctor = nullptr;
    TKelDBIDComboBox *cbxInsuranceTypeCode = nullptr;
    TKelDBIDComboBox *cbxInsuranceTypeCodeMSP = nullptr;
    TDBEdit *edtPayorID = nullptr;
    TDBEdit *edtPayorClaimOfficeNumber = nullptr;
    TDBEdit *edtMedigapNumber = nullptr;
    QCheckBox *chkFileElectronically = nullptr;
    QWidget *pnlElectronic = nullptr;
    TClaimProfileSelectDataFrame *sdfEMCClaimProfile = nullptr;
    TProviderNumberTypeSelectDataFrame *sdfEMCProviderNumberType = nullptr;
    TPOSCodeCollectionSelectDataFrame *sdfEMCPOSCodeCollection = nullptr;
    TTOSCodeCollectionSelectDataFrame *sdfEMCTOSCodeCollection = nullptr;
    QCheckBox *chkEMCPrimaryClaimsOnly = nullptr;
    QCheckBox *chkEMCCorrectedClaims = nullptr;
    TClaimProfileSelectDataFrame *sdfPaperClaimProfile = nullptr;
    TProviderNumberTypeSelectDataFrame *sdfPaperProviderNumberType = nullptr;
    TPOSCodeCollectionSelectDataFrame *sdfPaperPOSCodeCollection = nullptr;
    TTOSCodeCollectionSelectDataFrame *sdfPaperTOSCodeCollection = nullptr;
    QCheckBox *chkUseFourDigitYears = nullptr;
    QCheckBox *chkPrintProviderNumberIn24K = nullptr;
    TdxDBGrid *grdPayorIDs = nullptr;

    // EDI
    TEDIProfileSelectDataFrame *sdfEligibilityEDIProfile = nullptr;

    // Custom Fields; nullptr until the page was first shown.
    TfraCustomFieldValueEditorFrame *fraCustomFields = nullptr;

private:
    class TRecordLink;
    QCheckBox *NewFlag(QWidget *Parent, const QString &Caption, const QString &FieldName);
    TDBEdit *NewEdit(QWidget *Parent, const QString &FieldName, int MaxLength);
    template <class T> T *NewSelector(QWidget *Parent, const QString &FieldName);
    void BuildInformationPage();
    void BuildClaimOptionsPage();
    // The controls that follow the record and not a field of their own: check boxes, the
    // co-payment buttons, the electronic panel, the lists and the action states.
    void RecordChanged();
    void RefreshLists();
    void UpdateActions();
    void SetFlag(const QString &FieldName, bool Value);
    void SetTableField(const QString &FieldName, const Variant &Value);
    // The detail row shown current in the list, made current in its table; false when none.
    bool LocateCurrent(QTreeWidget *List, TDAMemDataTable *Table, const QString &KeyField);
    void DeleteDetail(QTreeWidget *List, TDAMemDataTable *Table, const QString &KeyField,
                      const QString &Question, const QString &MainField);
    void AddMissingPayorIDGroups();
    // The problem at the control, on the Claim Options page.
    bool Problem(QWidget *Control, const QString &Message);
    void EnsureComments();
    void EnsureCustomFields();

    std::unique_ptr<TZOLTFormHandler> FChildForms;
    std::unique_ptr<TRecordLink> FRecordLink;
    std::unique_ptr<TRecordLink> FDetailLinks[3];
    TfrmZOLTRichViewEditSubform *FComments = nullptr;
    bool FUpdatingControls = false;
    bool FRefreshingLists = false;
};

// Opens the editor of the company, or brings the one editing it to the front.
KVLIB_EXPORT void EditInsuranceMDI(int InsuranceID, QWidget *ParentForm);
// A new "Insurance Editor" MDI window adding a company.
KVLIB_EXPORT bool AddInsuranceMDI(QWidget *ParentForm);
