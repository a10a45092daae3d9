/*
 * Declares an editor page that keeps its rows in a local table from DoInit until DoSave, with the
 * list, toolbar and menu all working on that one table.
 */
#pragma once

#include "uZOLTEditorPlugIn.h"

#include <QPointer>

#include <cstdint>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TDAMemDataTable;
class TDARemoteDataAdapter;
class TDataSource;
class TdxDBTreeList;
class TfrmProcedureNDCEditor;

// The procedure editor's "NDC" page: the procedure's default NDCs, which the treatment editor
// offers as presets. The rows are written when the procedure is saved.
class TfraProcedureEditorPlugInNDC : public TZOLTEditorPlugInFrame {
    Q_OBJECT
    KV_CLASS(TfraProcedureEditorPlugInNDC, TZOLTEditorPlugInFrame)

public:
    explicit TfraProcedureEditorPlugInNDC(TComponent *AOwner);
    ~TfraProcedureEditorPlugInNDC() override;

    void itmAddNDCClick();
    void itmEditNDCClick();
    void itmDeleteNDCClick();
    // Has to run after each change of the row count: it shows or hides the empty-list label and
    // switches Edit and Delete.
    void UpdateListState();

    TDAMemDataTable *dtProcedureNDCPlugIn = nullptr;
    TdxDBTreeList *tlsNDC = nullptr;
    QLabel *lblNoNDCs = nullptr;
    QToolBar *tbrNDC = nullptr;
    QMenu *popNDC = nullptr;
    QAction *itmAddNDC = nullptr;
    QAction *itmEditNDC = nullptr;
    QAction *itmDeleteNDC = nullptr;

protected:
    bool DoCheckValidity() override;
    void DoInit(const Variant &KeyValue) override;
    void DoSave() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QWidget *HostForm() const;

    // Set by DoInit and handed to the row editor for new rows; 0 for a null key.
    std::int32_t FProcedureCodeID = 0;
    TDARemoteDataAdapter *FAdapter = nullptr;
    TDataSource *dsNDC = nullptr;
    // The open row editor, or null; a QPointer because the window can be destroyed independently
    // of the page.
    QPointer<TfrmProcedureNDCEditor> FEditor;
};
