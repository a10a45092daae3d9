/*
 * Declares the windows and service clients for two areas: the portal's patient messages, and the
 * My Items list of the logged-in user. For messages there is a manager window that holds the
 * search criteria and shows a preview, and an editor that writes either a new message or a reply
 * in an existing thread. Each area has a client data module that hands out its service interface,
 * IPatientMessageSvc or IItemsSvc. The message directions also exist as constant items, reached
 * through PatientMessageConsts().
 */
#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uKelvaRecordKindManager.h"
#include "uFollowUpInclude.h"
#include "uPatientSelectFrame.h"
#include "uZOLTConstHelper.h"
#include "uZOLTForm.h"
#include "uZOLTObjectInclude.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSearchInclude.h"

#include "ZOLT.ConstHelper.h"

#include "RTL/DateTime.h"
#include "RTL/Interfaces.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class IItemsSvc;
class IPatientMessageSvc;
class QAction;
class QPlainTextEdit;
class QTextEdit;
class QTreeWidget;
class TInspectorButtonRow;
class TInspectorPickRow;
class TKelDBIDComboBox;
class TPatientMessageManagerSearch;
class TfraZOLTObjectFrame;

// -- patient messages: the portal's secure messages, in threads

// Outgoing (written by the office) is 1, incoming (written by a patient) 2.
enum class TPatientMessageDirection { pmdUnknown = 0, pmdOutgoing = 1, pmdIncoming = 2 };
// Stops each including unit from instantiating the list itself. One source file has to hold the
// matching explicit instantiation, or code that uses the list will not link.
extern template class KVLIB_EXPORT ZOLT::ConstHelper::TZOLTConstItemTypedList<TPatientMessageDirection>;

// The item pointers are const, so they can only be set while the object is constructed. They are
// initialised in the order declared here, Unknown, Incoming, Outgoing, which is not the numeric
// order of the enum (0, 2, 1).
class KVLIB_EXPORT TPatientMessageDirectionConsts
    : public TZOLTConstItemTypedList<TPatientMessageDirection> {
public:
    explicit TPatientMessageDirectionConsts(TZOLTConsts *Owner);
    ~TPatientMessageDirectionConsts() override;
    TItem *const Unknown;
    TItem *const Incoming;
    TItem *const Outgoing;
};

class KVLIB_EXPORT TPatientMessageConsts : public TZOLTConsts {
public:
    TPatientMessageConsts();
    ~TPatientMessageConsts() override;
    TPatientMessageDirectionConsts *const MessageDirection;
};
KVLIB_EXPORT TPatientMessageConsts &PatientMessageConsts();

// "PATIENTMESSAGE" of "PatientMessageSvc".
KVLIB_EXPORT const TKelvaRecordKind &PatientMessageRecordKind();

// The form class has to stay first in the base list, because Qt's moc expects the QObject base
// ahead of plain interfaces. The same holds for the other two windows below.
class KVLIB_EXPORT TfrmPatientMessageEditor : public TfrmKelvaRecordKindEditor,
                                              public IPatientSelectCallback {
    Q_OBJECT
    KV_CLASS(TfrmPatientMessageEditor, TfrmKelvaRecordKindEditor)
    KV_INTERFACES(TfrmKelvaRecordKindEditor, IPatientSelectCallback)

public:
    explicit TfrmPatientMessageEditor(TComponent *AOwner);
    ~TfrmPatientMessageEditor() override;

    // A new message in the thread replied to: its patient and subject are fixed.
    bool Reply(std::int32_t PatientID, const QString &PatientName, std::int32_t DoctorID,
               const QString &ThreadID, const QString &Subject, QWidget *AParentForm);
    bool IsReply() const { return FIsReply; }

    void NewRecord() override;
    void OpenDatasets() override;
    void SaveChanges() override;
    void PatientSelectionChanged(std::int32_t PatientID) override;

    TPatientSelectFrame *fraPatient = nullptr;
    TKelDBIDComboBox *cbxProvider = nullptr;
    TDBEdit *edtSubject = nullptr;
    QPlainTextEdit *memMessage = nullptr;

private:
    void ShowReplyState();

    // False until a reply is started, so an editor opened without Reply counts as a new message.
    // The fields after it match Reply's parameters one for one, apart from the parent form.
    bool FIsReply = false;
    std::int32_t FReplyPatientID = 0;
    QString FReplyPatientName;
    std::int32_t FReplyDoctorID = 0;
    QString FReplyThreadID;
    QString FReplySubject;
};

// The manager's own operations (the search and MarkAsRead).
class KVLIB_EXPORT TPatientMessageSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TPatientMessageSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TPatientMessageSvcClient(TComponent *AOwner = nullptr);
    ~TPatientMessageSvcClient() override;
    // IPatientMessageSvc is only forward-declared here, so code that calls through the result must
    // include its definition.
    TInterfacePtr<IPatientMessageSvc> PatientMessageSvc() const;
};

class KVLIB_EXPORT TfrmPatientMessageManager : public TfrmKelvaRecordKindManager,
                                               public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmPatientMessageManager, TfrmKelvaRecordKindManager)
    KV_INTERFACES(TfrmKelvaRecordKindManager, IZOLTSearchSelectResult)

public:
    explicit TfrmPatientMessageManager(TComponent *AOwner);
    // Has to be defined in the source file: FSearch is a unique_ptr to a type that is incomplete
    // here, and an inline destructor could not delete it.
    ~TfrmPatientMessageManager() override;

    void UpdateFormInfo(bool Requery) override;
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    void SetPatientCriterion(std::int32_t PatientID, const QString &Name);
    void ReplyClick();
    void MarkAsReadClick();
    // The result rows (the base keeps its own accessor to itself).
    TDataSet *Results() const { return DataSet(); }

    TInspectorButtonRow *rowPatient = nullptr;
    TInspectorPickRow *rowProvider = nullptr;
    TInspectorPickRow *rowReadStatus = nullptr;
    QAction *itmReply = nullptr;
    QAction *itmMarkAsRead = nullptr;
    QAction *itmShowPreview = nullptr;
    QPlainTextEdit *memPreview = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;

private:
    QString CurrentDirection() const;
    void ShowCurrent();

    // Starts at 0, the ID that LookupPatientNameAndNumber also treats as no patient selected.
    std::int32_t FPatientID = 0;
    // Can hold several providers at once, while the patient criterion is a single ID.
    std::vector<std::int32_t> FProviderIDs;
    std::unique_ptr<TPatientMessageManagerSearch> FSearch;
};

KVLIB_EXPORT void ManagePatientMessagesMDI(QWidget *ParentForm);

// -- My Items: what the server follows for the logged-in user

class KVLIB_EXPORT TItemsSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TItemsSvcClient, TZOLTROSvcClientDataModule)

public:
    // The default of no owner suits a holder such as TfrmMyItems, which deletes its client through
    // a unique_ptr.
    explicit TItemsSvcClient(TComponent *AOwner = nullptr);
    ~TItemsSvcClient() override;
    TInterfacePtr<IItemsSvc> Svc() const;
};

class KVLIB_EXPORT TfrmMyItems : public TfrmZOLTForm, public IZOLTObjectEditorCallback {
    Q_OBJECT
    KV_CLASS(TfrmMyItems, TfrmZOLTForm)
    KV_INTERFACES(TfrmZOLTForm, IZOLTObjectEditorCallback)

public:
    explicit TfrmMyItems(TComponent *AOwner);
    ~TfrmMyItems() override;

    void Open();
    void RefreshClick();
    // The focused row's updates and first attachment.
    void ShowDetails();

    // Empty page texts; the frame is read-only, so its modification notices mean nothing.
    void GetHeader(TObject *, int, int, QString &LeftSide, QString &Middle,
                   QString &RightSide) override;
    void GetFooter(TObject *, int, int, QString &LeftSide, QString &Middle,
                   QString &RightSide) override;
    void OnModified(TObject *) override {}

    QAction *itmRefresh = nullptr;
    QTreeWidget *tvItems = nullptr;
    QTextEdit *memComments = nullptr;
    TfraZOLTObjectFrame *fraObject = nullptr;

private:
    std::unique_ptr<TItemsSvcClient> FSvcClient;
};
