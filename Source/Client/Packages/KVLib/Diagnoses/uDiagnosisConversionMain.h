#pragma once

#include "KVLibGlobal.h"
#include "uZOLTChoice.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Interfaces.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class TKelEditButton;
class TfrmDiagnosisManager;

// A caller that wants the source code back when the user accepts the conversion window.
class KVLIB_EXPORT IDiagnosisConversionCallback : public virtual IInterface {
public:
    KV_INTERFACE_ID("{A2481218-6DD5-49D9-B69D-50AC0F3DA563}")
    virtual void DiagnosisConversionResult(const QString &SourceCode, const QString &TargetCodeType,
                                           const QStringList &TargetCodes) = 0;
};

// "Diagnosis Code Conversion": what the server maps one source diagnosis code to, a line per
// rule in the server's order. The source code is chosen in the diagnosis manager.
class KVLIB_EXPORT TfrmDiagnosisConversionMain : public TfrmZOLTChoice,
                                                 public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmDiagnosisConversionMain, TfrmZOLTChoice)
    KV_INTERFACES(TfrmZOLTChoice, IZOLTSearchSelectResult)

public:
    explicit TfrmDiagnosisConversionMain(TComponent *AOwner);
    ~TfrmDiagnosisConversionMain() override;

    // A new MDI window, opened for the code.
    static TfrmDiagnosisConversionMain *CreateAndOpen(const QString &SourceCode,
                                                      IDiagnosisConversionCallback *Callback,
                                                      QWidget *ParentForm);
    // Keeps the callback and the code, then converts. A failing server call propagates and
    // leaves the text as it was.
    void Open(const QString &SourceCode, IDiagnosisConversionCallback *Callback,
              QWidget *ParentForm);
    void Convert();
    // The diagnosis manager in single-select mode, answering to this window.
    void SelectSourceCode();
    // The manager's chosen code becomes the source code.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;
    // OK: the callback gets the source code, code type "10" and no target codes.
    void GoodClick() override;

    const QString &SourceCode() const { return FSourceCode; }

    QLabel *lblSourceCode = nullptr;
    TKelEditButton *edtSourceCode = nullptr;
    QLabel *lblConvertsTo = nullptr;
    QPlainTextEdit *memConvertsTo = nullptr;

private:
    class TSpaceKey;
    QString FSourceCode;
    TInterfacePtr<IDiagnosisConversionCallback> FCallback;
    // The manager choosing for this window: it must not answer a window that is gone.
    QPointer<TfrmDiagnosisManager> FManager;
};
