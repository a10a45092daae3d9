#pragma once

#include "KVLibGlobal.h"
#include "uKelvaRecordKindManager.h"
#include "uZOLTChoice.h"
#include "uZOLTEDIViewer.h"
#include "uZOLTSearchInclude.h"

#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class TEDIFileManager;
class TfraZOLTEDIViewerFrame;
class TInspectorButtonRow;
class TInspectorDateRow;
class TInspectorTextRow;
struct TKelvaRecordKind;

// The stored interchange files: permission and data ID "EDI Files", the manager's table.
KVLIB_EXPORT const TKelvaRecordKind &EDIFileRecordKind();

// The product's EDI viewer window.
class KVLIB_EXPORT TfrmEDIViewer : public TfrmZOLTEDIViewer {
    Q_OBJECT
    KV_CLASS(TfrmEDIViewer, TfrmZOLTEDIViewer)

public:
    explicit TfrmEDIViewer(TComponent *AOwner);
    ~TfrmEDIViewer() override;

protected:
    TfrmZOLTEDIViewer *OpenNewOfThisClass(TMemoryStream *Stream,
                                          TZOLTFormShowStyle ShowStyle) override;
};

// A new sizeable EDI viewer window on the bytes (none: empty).
KVLIB_EXPORT TfrmEDIViewer *OpenEDIViewer(const QByteArray *Data, QWidget *ParentForm);

// "EDI File Manager": the stored files searched by name, dates, profile, content and error; the
// current file's content in the viewer pane under the results, saved to a file or processed
// again on the server.
class KVLIB_EXPORT TfrmEDIFileManager : public TfrmKelvaRecordKindManager,
                                        public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmEDIFileManager, TfrmKelvaRecordKindManager)
    KV_INTERFACES(TfrmKelvaRecordKindManager, IZOLTSearchSelectResult)

public:
    explicit TfrmEDIFileManager(TComponent *AOwner);
    ~TfrmEDIFileManager() override;

    void AfterConstruction() override;
    void FormDestroy(TObject *Sender) override;
    void UpdateFormInfo(bool Requery) override;

    // The profile chosen in the EDI profile manager.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // Button 0 of "EDI Profile" chooses a profile, button 1 clears it.
    void ProfileButtonClick(int Index);
    void SetProfile(const QString &ProfileID, const QString &ProfileName);
    const QString &ProfileID() const { return FProfileID; }

    void ReprocessClick();
    void SaveToFileClick();
    void OpenInNewWindowClick();
    void LoadFromFileClick();

    // The last search sent; nullptr before the first.
    const TEDIFileManager *LastSearch() const { return FSearch.get(); }
    // The current file's content as fetched (one character per byte).
    const QString &FileData() const { return FFileData; }

    TInspectorTextRow *rowOriginalFilename = nullptr;
    TInspectorDateRow *rowStartDate = nullptr;
    TInspectorDateRow *rowEndDate = nullptr;
    TInspectorButtonRow *rowProfile = nullptr;
    QAction *itmClearProfile = nullptr;
    TInspectorTextRow *rowDataContains = nullptr;
    TInspectorTextRow *rowErrorMessage = nullptr;
    QAction *itmShowErrors = nullptr;
    QAction *itmReprocess = nullptr;
    QAction *itmSaveToFile = nullptr;
    QAction *itmLoadFromFile = nullptr;
    QWidget *pnlViewer = nullptr;
    QLabel *lblNoData = nullptr;
    QToolBar *tbrViewer = nullptr;
    QAction *itmOpenInNewWindow = nullptr;
    TfraZOLTEDIViewerFrame *fraViewer = nullptr;

protected:
    void BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                    TDAWhereBuilder &WhereBuilder) override;
    void ClearParams() override;
    // The save dialog ("Save EDI File"); empty when cancelled.
    virtual QString PromptForSaveFileName();

private:
    void ShowCurrentFile();
    QString CurrentKey() const;
    void PlaceViewerPane(int Height);

    std::unique_ptr<TEDIFileManager> FSearch;
    QString FProfileID;
    QString FProfileName;
    QString FFileData;
    QString FShownKey;
    bool FShownOnce = false;
};

// "Load EDI Data From File": files, or pasted text, handed to the server for processing under
// the chosen EDI profile and format.
class KVLIB_EXPORT TfrmEDILoadFromFile : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmEDILoadFromFile, TfrmZOLTChoice)

public:
    explicit TfrmEDILoadFromFile(TComponent *AOwner);
    ~TfrmEDILoadFromFile() override;

    void FormCreate(TObject *Sender) override;

    // The paths not listed yet are added; every chosen one is selected, and only those.
    void AddFiles(const QStringList &Paths);
    void AddClick();
    void RemoveClick();
    void StartClick();
    QStringList Files() const;

    QComboBox *cboProfile = nullptr;
    QComboBox *cboFormat = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tabFiles = nullptr;
    QWidget *tabText = nullptr;
    QListWidget *lstFiles = nullptr;
    QLabel *lblNoFiles = nullptr;
    QToolBar *tbrFiles = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmRemove = nullptr;
    QPlainTextEdit *memText = nullptr;
    QPushButton *btnStart = nullptr;

protected:
    // The multi-select open dialog ("All Files (*.*)"); empty when cancelled.
    virtual QStringList PromptForFileNames();

private:
    void UpdateFileActions();
};

KVLIB_EXPORT void ManageEDIFilesMDI(QWidget *ParentForm);
KVLIB_EXPORT TfrmEDILoadFromFile *LoadEDIFromFileMDI(QWidget *ParentForm);
