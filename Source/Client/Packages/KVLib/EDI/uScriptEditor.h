/*
 * Gives different kinds of script their own editor window class over one shared script editor, and
 * one function template that creates such a window and loads it. The caller picks the window class
 * as the template argument and passes the engine and the callback that work with the text. The
 * three unit editors only inherit their constructor; the EDI profile editor declares its own.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTForm.h"
#include "uZOLTScriptEditor.h"

#include "UI/Forms.h"

// The product's script editor and the windows each kind of script opens it as.
class KVLIB_EXPORT TfrmScriptEditor : public TfrmZOLTScriptEditor {
    Q_OBJECT
    KV_CLASS(TfrmScriptEditor, TfrmZOLTScriptEditor)

public:
    explicit TfrmScriptEditor(TComponent *AOwner);
    ~TfrmScriptEditor() override;

    // A sizeable MDI window of the class it is called for, filled by Edit.
    template <class T = TfrmScriptEditor>
    static T *EditScriptMDI(const QString &ScriptText, const QString &TokenText,
                            TdatZOLTScriptEngine *AEngine, IZOLTScriptEditorCallback *Callback,
                            QWidget *AParentForm, int AScriptID, bool AllowTokens) {
        // The window is created with the application and not with AParentForm, so it can outlive
        // the form that asked for it. A caller that goes away first has to detach itself, as the
        // destructor of TfrmUnitEditor does.
        T *Form = TfrmZOLTForm::CreateMDISizeable<T>(&Application());
        Form->Edit(ScriptText, TokenText, AEngine, Callback, AParentForm, AScriptID, AllowTokens);
        return Form;
    }
};

class KVLIB_EXPORT TfrmEDIProfileScriptEditor : public TfrmScriptEditor {
    Q_OBJECT
    KV_CLASS(TfrmEDIProfileScriptEditor, TfrmScriptEditor)

public:
    explicit TfrmEDIProfileScriptEditor(TComponent *AOwner);
    ~TfrmEDIProfileScriptEditor() override;
};

class KVLIB_EXPORT TfrmUnitFormatScriptEditor : public TfrmScriptEditor {
    Q_OBJECT
    KV_CLASS(TfrmUnitFormatScriptEditor, TfrmScriptEditor)

public:
    using TfrmScriptEditor::TfrmScriptEditor;
};

class KVLIB_EXPORT TfrmUnitParseScriptEditor : public TfrmScriptEditor {
    Q_OBJECT
    KV_CLASS(TfrmUnitParseScriptEditor, TfrmScriptEditor)

public:
    using TfrmScriptEditor::TfrmScriptEditor;
};

class KVLIB_EXPORT TfrmUnitConversionScriptEditor : public TfrmScriptEditor {
    Q_OBJECT
    KV_CLASS(TfrmUnitConversionScriptEditor, TfrmScriptEditor)

public:
    using TfrmScriptEditor::TfrmScriptEditor;
};
