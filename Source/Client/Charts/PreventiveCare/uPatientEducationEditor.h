#pragma once

#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindManager.h"
#include "uZOLTObjectInclude.h"
#include "uZOLTSearchInclude.h"

#include <QString>

#include <memory>

class IZOLTSearchSelectResult;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class TDAMemDataTable;
class TDataSource;
class TKelDBIDComboBox;
class TPatientEducationManagerSearch;
class TdxDBGrid;
class TfraZOLTObjectFrame;
struct TKelvaRecordKind;

// "Patient Education": the library's hand-outs, each a document of the object manager in a
// language, linked to the diagnosis codes, procedure codes, drugs and lab tests it is about.
const TKelvaRecordKind &PatientEducationRecordKind();

// "Patient Education Editor": the hand-out's name, language and status, its document in the
// editor of its type on "Education", its links on "Links".
class TfrmPatientEducationEditor final : public TfrmKelvaRecordKindEditor,
                                         public IZOLTSearchSelectResult,
                                         public IZOLTObjectEditorCallback {
    Q_OBJECT
    KV_CLASS(TfrmPatientEducationEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IZOLTSearchSelectResult, IZOLTObjectEditorCallback)

public:
    explicit TfrmPatientEducationEditor(TComponent *AOwner);
    ~TfrmPatientEducationEditor() override;

    static bool IsMDISizable() { return true; }
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // PatientEducationSvc.DeletePatientEducation: the hand-out, its links and its document.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    using TfrmKelvaRecordKindEditor::Add;
    // A new hand-out whose document is a new object of the object manager's data type.
    bool Add(int DocumentType, QWidget *ParentForm);

    // Active, in English, and already naming its new document.
    void NewRecord() override;
    void OpenDatasets() override;
    // The document when it changed, then the hand-out with its links.
    void SaveChanges() override;

    // The managers' choices: each item not linked yet becomes a link; after the last one a
    // message when some were linked already.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // "Patient Education: <name>" and the page of the pages.
    void GetHeader(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                   QString &Center, QString &RightSide) override;
    void GetFooter(TObject *Sender, int CurrPage, int TotalPages, QString &LeftSide,
                   QString &Center, QString &RightSide) override;
    void OnModified(TObject *Sender) override;

    // The link type's code (D, P, M, L).
    void AddLinks(const QString &LinkType);
    // Every selected link.
    void RemoveLinks();
    void UpdateLinkControls();
    // False when the type and item are linked already; else a new link row.
    bool AddLink(const QString &LinkType, const QString &LinkID, const QString &Code,
                 const QString &Name);

    // The practice's languages by their codes in capitals, as hand-outs store them.
    TKelDBIDComboBox *cbxLanguage = nullptr;
    QCheckBox *chkInactive = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tabEducation = nullptr;
    QWidget *tabLinks = nullptr;
    TfraZOLTObjectFrame *fraObject = nullptr;
    QToolBar *barLinks = nullptr;
    QToolButton *btnAddLink = nullptr;
    QMenu *mnuAddLink = nullptr;
    QAction *actRemoveLink = nullptr;
    TdxDBGrid *grdLinks = nullptr;
    QLabel *lblNoLinks = nullptr;
    QLabel *lblLinkCount = nullptr;
    TDAMemDataTable *tblLinks = nullptr;
    TDataSource *dsrLinks = nullptr;

private:
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    int FDocumentType = 11;
    // Items of the current selection that were linked already.
    bool FDuplicates = false;
    bool FDocumentModified = false;
};

// "Patient Education Manager": the hand-outs by name and active status; "&Add" offers a new
// hand-out of each document type.
class TfrmPatientEducationManager final : public TfrmKelvaNameStatusManager {
    Q_OBJECT
    KV_CLASS(TfrmPatientEducationManager, TfrmKelvaNameStatusManager)

public:
    explicit TfrmPatientEducationManager(TComponent *AOwner);
    ~TfrmPatientEducationManager() override;

    QToolButton *btnAdd = nullptr;
    QMenu *mnuAdd = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;

private:
    void BuildAddMenu();
    std::unique_ptr<TPatientEducationManagerSearch> FSearch;
};

namespace uPatientEducationManager {
// A manager of the application in multi-select mode for Caller: each chosen key goes to
// Receiver.
void SelectPatientEducation(QWidget *Caller, IZOLTSearchSelectResult *Receiver);
// The editor of a stored hand-out as a sizeable MDI child, or the one open on it to front.
void EditPatientEducation(const QString &PatientEducationID, QWidget *ParentForm);
} // namespace uPatientEducationManager
