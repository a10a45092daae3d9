#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <memory>

class QAction;
class QLabel;
class QListWidgetItem;
class QStatusBar;
class QToolBar;
class TdatZOLTScriptEngine;
class TfraZOLTScriptEditorFrame;
class TSynPasSyn;
class TZOLTCompilerMessageList;

// What the script editor hands back when the user confirms: the text, then the token values
// (Name=Value lines), each with the caller's script ID.
class KVLIB_EXPORT IZOLTScriptEditorCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{7FFA705E-20A2-4847-A70A-2B737FDF04D0}")
    virtual void SaveScript(const QString &ScriptText, int ScriptID) = 0;
    virtual void SaveTokens(const QString &TokenText, int ScriptID) = 0;

protected:
    ~IZOLTScriptEditorCallback() override;
};

// "Edit Script": one script with its token values, compiled on request with the caller's
// engine, loaded from and saved to files. The window stores nothing: on OK the callback gets
// the text and the tokens. The token grid and its upkeep are the script editor frame's.
class KVLIB_EXPORT TfrmZOLTScriptEditor : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmZOLTScriptEditor, TfrmZOLTChoice)

public:
    explicit TfrmZOLTScriptEditor(TComponent *AOwner);
    ~TfrmZOLTScriptEditor() override;

    // Fills the window and shows it. AEngine (may be null: no "Compile") must outlive the
    // window; without AllowTokens the token pane is hidden.
    void Edit(const QString &ScriptText, const QString &TokenText, TdatZOLTScriptEngine *AEngine,
              IZOLTScriptEditorCallback *Callback, QWidget *AParentForm, int AScriptID,
              bool AllowTokens);

    QString GetScript() const;
    void SetScript(const QString &Value);
    QString GetTokenValues() const;
    void SetTokenValues(const QString &Value);

    // The engine's messages for the text with the grid's token values, then
    // "Compile complete...".
    void Compile();
    void LoadFromFile();
    void SaveToFile();
    // A message line puts the caret at its position.
    void MessageDoubleClicked(QListWidgetItem *Item);
    // The caller goes before this window: nothing is handed back or compiled any more.
    void ForgetCaller();
    void GoodClick() override;
    void FormClose(TObject *Sender, TCloseAction &Action) override;

    TdatZOLTScriptEngine *Engine = nullptr;
    QToolBar *tbrMain = nullptr;
    QAction *actCompile = nullptr;
    QAction *actLoad = nullptr;
    QAction *actSave = nullptr;
    TfraZOLTScriptEditorFrame *fraEditor = nullptr;
    QStatusBar *stbMain = nullptr;
    QLabel *pnlCaret = nullptr;

protected:
    // The file dialogs ("All Files|*.*"); empty when the user cancels.
    virtual QString PromptForOpenFileName();
    virtual QString PromptForSaveFileName();

private:
    void UpdateCaret();

    TInterfacePtr<IZOLTScriptEditorCallback> FCallback;
    int FScriptID = 0;
    std::unique_ptr<TZOLTCompilerMessageList> FCompilerMessages;
    TSynPasSyn *FHighlighter = nullptr;
};
