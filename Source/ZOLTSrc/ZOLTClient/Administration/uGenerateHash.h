#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"
#include "uZOLTPlugInManager.h"

#include "uZOLTInterfacedObjects.h"

#include <QString>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class TKelButton;

// The SHA-1 digest of a file or of typed text, as hexadecimal text, computed here; nothing
// goes to the server.
class KVLIB_EXPORT TfrmGenerateHash : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmGenerateHash, TfrmZOLTChoice)

public:
    explicit TfrmGenerateHash(TComponent *AOwner);
    ~TfrmGenerateHash() override;

    void btnClearAllClick(TObject *Sender);
    // The source text without leading and trailing blanks and line breaks; nothing left shows
    // a message and leaves the result as it is.
    void btnGenerateFromMemoClick(TObject *Sender);
    // The bytes of the chosen file, when it exists.
    void btnGenerateFromFileClick(TObject *Sender);

    QLabel *lblSourceData = nullptr;
    QPlainTextEdit *mmoSourceData = nullptr;
    QLabel *lblGeneratedHash = nullptr;
    QPlainTextEdit *mmoGeneratedHash = nullptr;
    TKelButton *btnClearAll = nullptr;
    QGroupBox *grpSHA1 = nullptr;
    TKelButton *btnGenerateFromFile = nullptr;
    TKelButton *btnGenerateFromMemo = nullptr;

protected:
    // The open-file dialog; empty when the user cancels.
    virtual QString PromptForFileName();
};

// The quick-navigation item's object: each run opens another window.
class KVLIB_EXPORT TGenerateHashWrapper : public TZOLTInterfacedObject,
                                          public IZOLTPlugInItemIntf,
                                          public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    TGenerateHashWrapper();
    ~TGenerateHashWrapper() override;

    void Execute(const QString &CustomStrData) override;
};

// The quick-navigation item of the window.
inline constexpr char GenerateHashItemID[] = "15951AE0465141DF95F70A2DF80AE917";
