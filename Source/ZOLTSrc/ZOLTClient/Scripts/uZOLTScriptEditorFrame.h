#pragma once

#include "KVLibGlobal.h"
#include "uZOLTFrame.h"

#include <QString>
#include <QTableWidget>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QSplitter;
class TSynEdit;
class TStringList;
class TStrings;
class TqnTokenReplace;

// What the script editor frame asks of a script engine: compile without running, with each
// {Name} token replaced by its value, one line per compiler message into Msgs.
class KVLIB_EXPORT IZOLTScriptEditorEngine {
public:
    virtual ~IZOLTScriptEditorEngine();
    virtual bool CompileScript(const QString &Script, TStrings *Msgs, const TStrings *TokenValues,
                               bool CompileOnly) = 0;
};

// Makes the engine of a frame whose NeedScriptEngine gives none. The script engine installs
// its own; until then each frame gets one that can only say that there is no engine.
using TZOLTScriptEditorEngineFactory = std::function<std::unique_ptr<IZOLTScriptEditorEngine>()>;
// Answers the previous factory; an empty one puts the stand-in back.
KVLIB_EXPORT TZOLTScriptEditorEngineFactory
SetZOLTScriptEditorEngineFactory(TZOLTScriptEditorEngineFactory Factory);
KVLIB_EXPORT std::unique_ptr<IZOLTScriptEditorEngine> NewZOLTScriptEditorEngine();

// A two-column grid of Name=Value lines: the names are fixed, the user types the values. The
// value of a name that reads as a secret ("PASS", "PWD" or "SECRET" in it, any case) shows as
// dots except while its cell is being edited.
class KVLIB_EXPORT TZOLTValueListEditor : public QTableWidget {
public:
    explicit TZOLTValueListEditor(QWidget *Parent = nullptr);
    ~TZOLTValueListEditor() override;

    static bool IsSecretName(const QString &Name);
    // The value as the grid shows it.
    QString ShownValue(int Row) const;

    // The rows as Name=Value lines, in row order.
    void GetStrings(TStrings &Lines) const;
    QString Text() const;
    // Replaces the rows; fires OnStringsChange.
    void SetStrings(const TStrings &Lines);

    // The lines changed, by the user or by SetStrings.
    std::function<void()> OnStringsChange;
};

// A script with {Token} placeholders, a grid of token values that follows the script as it is
// typed, and the compiler's messages.
class KVLIB_EXPORT TfraZOLTScriptEditorFrame : public TZOLTFrame {
    Q_OBJECT
    KV_CLASS(TfraZOLTScriptEditorFrame, TZOLTFrame)

public:
    explicit TfraZOLTScriptEditorFrame(TComponent *AOwner = nullptr);
    ~TfraZOLTScriptEditorFrame() override;

    QString GetScript() const;
    // Loading a script is no modification; the token grid follows it as after typing.
    void SetScript(const QString &Value);
    // The token grid as Name=Value lines.
    QString GetTokenValues() const;
    // Keeps the values in the grid now for tokens that come back, then shows Value's lines.
    void SetTokenValues(const QString &Value);
    // Lists the engine's messages for the script with the grid's token values, then
    // "Compile complete...".
    void Compile();

    // The engine, made on first use: NeedScriptEngine's, or the installed default.
    IZOLTScriptEditorEngine *Engine();
    // How long after the last change of the script the token grid follows it.
    int TokenRefreshInterval() const { return FTokenRefreshInterval; }
    void SetTokenRefreshInterval(int Milliseconds) { FTokenRefreshInterval = Milliseconds; }
    bool TokenRefreshPending() const { return FTimerUpdateTokens != -1; }

    QLabel *lblTokens;
    TZOLTValueListEditor *valTokens;
    QSplitter *splMain;
    QLabel *lblScript;
    TSynEdit *mmoMain;
    QWidget *pnlBottom;
    QLabel *lblMessages;
    QListWidget *lbxMessages;
    TqnTokenReplace *TokenReplace;

    // Typing in the script and the user's edits of token values.
    TNotifyEvent OnModified;

protected:
    // The engine a descendant supplies; nullptr (the default engine) in the base.
    virtual std::unique_ptr<IZOLTScriptEditorEngine> NeedScriptEngine();
    // The grid takes the script's tokens; values typed for a token that went away come back
    // with it.
    virtual void UpdateTokens();

    void mmoMainChange();
    void valTokensStringsChange();

private:
    void RestartTokenTimer();
    void RemoveTokenTimer();
    void RefreshTokens();
    void CacheTokenValues();

    std::unique_ptr<IZOLTScriptEditorEngine> FEngine;
    std::unique_ptr<TStringList> FTokenCache;
    int FTimerUpdateTokens = -1;
    int FTokenRefreshInterval = 500;
    bool FUpdating = false;
    bool FSettingScript = false;
};
