#pragma once

#include "KVLibGlobal.h"
#include "uZOLTEditor.h"
#include "uZOLTParamCollectionRenderInspector.h"
#include "uZOLTScriptEditor.h"

#include "UI/Inspector.h"

#include "RTL/Interfaces.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class IEDIProfileSvc;
class TZOLTIDNamePairList;
class TZOLTParamCollItemsRO;
class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TClientDataSet;
class TDataSource;
class TEDIClientScriptEngineCompile;
class TInspector;
class TKelDBIDComboBox;
class TZOLTParamCollectionInspector;
class TZOLTROSvcClientDataModule;

// The server's ID/name pairs, in its order.
using TEDIProfileIDNames = std::vector<std::pair<QString, QString>>;

// What every EDI profile type's editor shares: the profile row (EDIPROFILES), its incoming
// formats with their options (EDIProfileDetails), the listener with its options and the EDI
// client script with its token values. A type editor adds its own pages and saves its own
// table in SaveProfileTypeData, inside the same transaction.
class KVLIB_EXPORT TfrmEDIProfileEditor : public TfrmZOLTEditor,
                                          public IZOLTScriptEditorCallback,
                                          public IZOLTParamCollectionCallbackIntf {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileEditor, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTScriptEditorCallback, IZOLTParamCollectionCallbackIntf)

public:
    explicit TfrmEDIProfileEditor(TComponent *AOwner);
    ~TfrmEDIProfileEditor() override;

    static bool IsMDISizable() { return true; }

    // A new profile of the type.
    bool Add(const QString &PlugInItemTypeID, QWidget *AParentForm);
    using TfrmZOLTEditor::Add;

    // From the script editor: into EDIPROFILESCRIPT and EDIPROFILETOKENVALS. ScriptID is not
    // used.
    void SaveScript(const QString &ScriptText, int ScriptID) override;
    void SaveTokens(const QString &TokenText, int ScriptID) override;

    bool ParamCollCustomItemExecute(TZOLTParamCollItem *Item) override;
    // Marks the editor modified and stores the collection the item belongs to.
    void ParamCollModified(TZOLTParamCollItem *Item) override;

    void FormCreate(TObject *Sender) override;
    void AfterConstruction() override;
    void NewRecord() override;
    void OpenDatasets() override;
    void AfterOpenDatasetsAndGetData() override;
    bool CheckValidity() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    // The format at that position of the server's list; nothing when the profile has it.
    void AddFormat(int Position);
    void DeleteFormat();
    // The current detail row's options in the inspector.
    void ShowFormatOptions();
    void LoadListenerOptions();
    // "Edit Script".
    void EditScript();

    const TEDIProfileIDNames &Formats() const { return FFormats; }
    // The profile's key.
    QString ProfileID() const;
    IEDIProfileSvc *EDIProfileSvc() const;

    TDBEdit *edtName = nullptr;
    QCheckBox *chkInactive = nullptr;
    QTabWidget *pgcMain = nullptr;
    QWidget *tabFormats = nullptr;
    QWidget *tabListener = nullptr;
    QToolButton *btnAddFormat = nullptr;
    QMenu *mnuAddFormat = nullptr;
    QAction *actDeleteFormat = nullptr;
    // One column, "Format Name"; the rows of cdsDetails in order.
    QTreeWidget *lstFormats = nullptr;
    QSplitter *splFormats = nullptr;
    TInspector *insFormatOptions = nullptr;
    QPushButton *btnEditScript = nullptr;
    TKelDBIDComboBox *cboListener = nullptr;
    TInspector *insListenerOptions = nullptr;
    TClientDataSet *cdsDetails = nullptr;
    TDataSource *dsrDetails = nullptr;

protected:
    // Saves the type's own table inside the save transaction.
    virtual void SaveProfileTypeData() = 0;
    // The lines of Coll into Field of DataSet's current row, posted.
    static void StoreOptions(TDataSet *DataSet, const QString &Field,
                             TZOLTParamCollectionInspector &Coll);
    // Clears Coll and its inspector; then, with definitions from Fetch, builds it and reads the
    // stored lines.
    static void LoadOptions(TZOLTParamCollectionInspector &Coll,
                            std::unique_ptr<TZOLTParamCollItemsRO> Definitions,
                            const QString &Stored);
    // The main row in edit mode.
    void EditMain();
    // A choice in the drop-down reaches its field at once (not only when the box is left), so
    // what depends on the field follows it.
    void TakeChoiceAtOnce(TKelDBIDComboBox *Combo, TDataSet *DataSet);

    std::unique_ptr<TEDIClientScriptEngineCompile> FScript;
    QString FTypeID;
    std::unique_ptr<TZOLTParamCollectionInspector> FFormatOptions;
    std::unique_ptr<TZOLTParamCollectionInspector> FListenerOptions;
    TEDIProfileIDNames FFormats;

private:
    void FillFormatList();
    void CurrentFormatChanged();
    void UpdateFormatActions();
    QString FormatNameOf(const QString &FormatID) const;

    // The script editor opened from here, which holds this editor and its engine.
    QPointer<TfrmZOLTScriptEditor> FScriptEditor;
    TZOLTROSvcClientDataModule *FSvcClient = nullptr;
    TInterfacePtr<IEDIProfileSvc> FSvc;
    bool FFillingFormats = false;
    bool FShowingFlags = false;
};

// A server list as pairs.
KVLIB_EXPORT TEDIProfileIDNames EDIProfileIDNames(const TZOLTIDNamePairList *List);
// A drop-down of IDs: "< None >" with an empty value, then one entry per pair.
KVLIB_EXPORT void FillEDIProfileIDCombo(TKelDBIDComboBox *Combo, const TEDIProfileIDNames &Pairs);
