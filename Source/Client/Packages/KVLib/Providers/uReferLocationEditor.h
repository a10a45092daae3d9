#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QTabWidget;
class QToolBar;
class QWidget;
class TDAMemDataTable;
class TDataSource;
class TdxDBGrid;
class TDirectionsMapPages;
class TKelButton;
class TKelvaCommentsPage;
class TZOLTDBPhoneEdit;
class TZOLTFormHandler;

// "Refer Location Editor": a referring location's address, phones, DIRECT address, directions,
// map and comments, and the providers working there. Providers are never deleted here: "Delete"
// and an inactive location make them inactive. The location and its providers go to the server
// in one update when the editor saves.
class KVLIB_EXPORT TfrmReferLocationEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmReferLocationEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmReferLocationEditor(TComponent *AOwner);
    ~TfrmReferLocationEditor() override;

    static bool IsMDISizable() { return true; }
    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's DeleteReferringLocation, for a key above 0.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    // The specialties offered for the providers.
    void FormCreate(TObject *Sender) override;
    // Active, no comments, the first pages.
    void NewRecord() override;
    // The location's providers.
    void OpenDatasets() override;
    void SaveChanges() override;

    // -- the providers' list
    void AddDoctor();
    void EditDoctor();
    // After the question, the focused provider is made inactive; the row stays.
    void DeleteDoctor();
    // Opens the provider editor on the provider once the window has shown (a short timer).
    void EditDoctorLater(int ReferDoctorID);
    // "Page >>": the next page, wrapping.
    void NextPage();

    TZOLTFormHandler *ChildFormHandler() const { return FChildForms.get(); }
    const QStringList &Specialties() const { return FSpecialties; }

    QTabWidget *pgcMain = nullptr;
    QWidget *tabInformation = nullptr;
    QWidget *tabComments = nullptr;
    std::unique_ptr<TDirectionsMapPages> Directions;
    TZOLTDBPhoneEdit *edtPhoneNumber = nullptr;
    TZOLTDBPhoneEdit *edtFaxNumber = nullptr;
    QCheckBox *chkInactive = nullptr;
    TDAMemDataTable *tblDoctors = nullptr;
    TDataSource *dsrDoctors = nullptr;
    TdxDBGrid *grdDoctors = nullptr;
    QLabel *lblNoDoctors = nullptr;
    QAction *actAddDoctor = nullptr;
    QAction *actEditDoctor = nullptr;
    QAction *actDeleteDoctor = nullptr;
    QToolBar *barDoctors = nullptr;
    TKelButton *bbnNextPage = nullptr;
    std::unique_ptr<TKelvaCommentsPage> Comments;

private:
    void ShowInactive();
    void SetInactive(bool Inactive);
    void UpdateDoctorActions();
    QString LocationName() const;

    std::unique_ptr<TZOLTFormHandler> FChildForms;
    QStringList FSpecialties;
    int FPendingDoctorID = -1;
    bool FShowing = false;
};

// Opens the location's editor, or brings the one editing it to the front.
KVLIB_EXPORT void EditReferralLocationMDI(int ReferLocationID, QWidget *ParentForm);
// Opens the editor of the provider's location with the provider's editor on top; a provider
// without a location opens nothing.
KVLIB_EXPORT void EditReferralByDoctorMDI(int ReferDoctorID, QWidget *ParentForm);
KVLIB_EXPORT bool AddReferralLocationMDI(QWidget *ParentForm);
