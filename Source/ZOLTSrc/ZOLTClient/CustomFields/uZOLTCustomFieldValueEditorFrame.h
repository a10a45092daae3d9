#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QFrame;
class QHeaderView;
class QLabel;
class QLineEdit;
class QScrollArea;
class QStandardItemModel;
class QToolBar;
class QToolButton;
class TField;
class TMemDataSet;
class TDataSource;
class TZOLTAbstractConnection;
class TZOLTFormHandler;
class TfrmZOLTCustomFieldEditor;

// The custom fields of one record, as a record's editor embeds them: one panel per definition
// of the kind (the name on the left, the value on the right). Values are kept in cdsCustom until
// the owning editor calls Save; definitions saved or deleted meanwhile (messages 60002 and
// 60003 for the kind) add, rename or drop their panels at once.
class KVLIB_EXPORT TfraZOLTCustomFieldValueEditorFrame : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraZOLTCustomFieldValueEditorFrame, TZOLTFrame)

public:
    // Answers the list editor of definitions to open; nullptr makes a new MDI one.
    using TNeedEditorEvent = std::function<TfrmZOLTCustomFieldEditor *()>;

    // One panel of the control grid.
    struct TCustomPanel {
        QWidget *Panel = nullptr;
        QWidget *pnlLeft = nullptr;
        QLabel *txtCustomFieldDefName = nullptr;
        QLineEdit *edtCustomFieldValue = nullptr;
        int CustomFieldDefID = 0;
    };

    explicit TfraZOLTCustomFieldValueEditorFrame(TComponent *AOwner);
    ~TfraZOLTCustomFieldValueEditorFrame() override;

    // Loads the definitions of the kind and the record's values; nothing is modified after it.
    void Init(TZOLTFormHandler *MsgBoxFormHandler, int CustomFieldDefTypeID,
              TZOLTAbstractConnection *Connection, TNeedEditorEvent OnNeedEditor, int ParentID);
    // Writes each modified row: a new value is inserted with a new key, a changed one updated,
    // a cleared one deleted. Answers true.
    bool Save();
    // Shows the panels or the empty state, and sizes the header and the panels.
    void UpdateFormInfo();

    // 60002 and 60003 of the frame's kind.
    void HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                     TZOLTMessageParam Param2) override;
    void actEditCustomFieldsExecute();
    void hdrCustomSectionTrack();

    int CustomFieldDefTypeID() const { return FCustomFieldDefTypeID; }
    int ParentID() const { return FParentID; }
    // The panels in row order.
    const QList<TCustomPanel> &Panels() const { return FPanels; }

    QToolBar *tbrCustom = nullptr;
    QAction *actEditCustomFields = nullptr;
    QToolButton *bbnEditCustomFields = nullptr;
    QHeaderView *hdrCustom = nullptr;
    QScrollArea *ctlCustom = nullptr;
    QLabel *lblNoRecords = nullptr;
    QLabel *imgNoRecords = nullptr;
    QFrame *shpNoRecords = nullptr;

    TMemDataSet *cdsCustom = nullptr;
    // Over cdsCustom: the host hooks its state changes to mark itself modified; the values
    // Init loads change no state here.
    TDataSource *dsrCustom = nullptr;
    TField *cdsCustomCustomFieldValueID = nullptr;
    TField *cdsCustomCustomFieldDefName = nullptr;
    TField *cdsCustomCustomFieldDataType = nullptr;
    TField *cdsCustomParentID = nullptr;
    TField *cdsCustomCustomFieldValue = nullptr;
    TField *cdsCustomCustomFieldDefID = nullptr;
    TField *cdsCustomModified = nullptr;

protected:
    void resizeEvent(QResizeEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void AppendDefinition(int DefID, const QString &Name, const QString &DataType);
    void ValueEdited(int DefID, const QString &Text);
    void BuildPanels();
    void LayoutPanels();

    TZOLTAbstractConnection *FConn = nullptr;
    int FCustomFieldDefTypeID = 0;
    int FParentID = 0;
    TNeedEditorEvent FOnNeedEditor;
    TZOLTFormHandler *FMsgBoxFormHandler = nullptr;
    QStandardItemModel *FHeaderModel = nullptr;
    QWidget *FGridClient = nullptr;
    QList<TCustomPanel> FPanels;
    // The left panel's width, which dragging the header changes.
    int FLeftWidth = 160;
};
