/*
 * Shows what a diagnosis code converts to and lets the user choose another one. A click, the
 * edit's button and the space key lead to SelectSourceCode, which opens the diagnosis manager with
 * this window as receiver. The answer arrives in ZOLTSearchSelectResult, which stores the code in
 * FSourceCode and runs Convert to fetch the rules and show their text. OK hands FSourceCode to the
 * callback if there is one. Two plug-in items registered at the end open the same window.
 */
#include "uDiagnosisConversionMain.h"

#include "uDiagnosisDataIncludeShared.h"
#include "uDiagnosisManager.h"
#include "uDiagnosisSvcClient.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"

#include "KelEditButton.h"

#include "UI/Guard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmDiagnosisConversionMain, TfrmZOLTChoice)

namespace {
QString ConvText(const char *Source) {
    return QCoreApplication::translate("uDiagnosisConversionMain", Source);
}
} // namespace

// Space on the source code chooses a code, as a click does.
class TfrmDiagnosisConversionMain::TSpaceKey final : public QObject {
public:
    // The form is the filter's parent and deletes it, so FForm stays valid for as long as the
    // filter exists.
    explicit TSpaceKey(TfrmDiagnosisConversionMain *Form)
        : QObject(Form)
        , FForm(Form) {}

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        // The type is tested first because the cast to QKeyEvent is only valid for a key event.
        // Other events and other keys go on to the edit as usual.
        if (Event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(Event)->key() != Qt::Key_Space)
            return QObject::eventFilter(Watched, Event);
        Guarded([this] { FForm->SelectSourceCode(); });
        // True ends the handling here, so the edit itself does not receive the space.
        return true;
    }

private:
    TfrmDiagnosisConversionMain *FForm;
};

TfrmDiagnosisConversionMain::TfrmDiagnosisConversionMain(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(ConvText("Diagnosis Code Conversion"));
    SetHelpContext(1601);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    lblSourceCode = new QLabel(ConvText("Source Code"), Client);
    edtSourceCode = new TKelEditButton(this);
    edtSourceCode->setParent(Client);
    edtSourceCode->setObjectName(QStringLiteral("edtSourceCode"));
    edtSourceCode->setReadOnly(true);
    edtSourceCode->SetText(ConvText("< Select Code >"));
    lblSourceCode->setBuddy(edtSourceCode);
    lblConvertsTo = new QLabel(ConvText("Converts to"), Client);
    memConvertsTo = new QPlainTextEdit(Client);
    memConvertsTo->setObjectName(QStringLiteral("memConvertsTo"));
    memConvertsTo->setReadOnly(true);
    Layout->addWidget(lblSourceCode);
    Layout->addWidget(edtSourceCode);
    Layout->addWidget(lblConvertsTo);
    // The stretch factor of 1 gives the memo the spare height; the other widgets have none.
    Layout->addWidget(memConvertsTo, 1);
    edtSourceCode->OnClick = [this](TObject *) { SelectSourceCode(); };
    edtSourceCode->SetOnButtonClick([this](TObject *) { SelectSourceCode(); });
    edtSourceCode->installEventFilter(new TSpaceKey(this));
}

TfrmDiagnosisConversionMain::~TfrmDiagnosisConversionMain() {
    // FManager is a QPointer and is null once the manager has been deleted. The result interface
    // is cleared before Close, so nothing that closing sets off can report to a window under
    // destruction.
    if (FManager) {
        FManager->SelectResultIntf = nullptr;
        FManager->Close();
    }
}

TfrmDiagnosisConversionMain *TfrmDiagnosisConversionMain::CreateAndOpen(
    const QString &SourceCode, IDiagnosisConversionCallback *Callback, QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmDiagnosisConversionMain>(&Application());
    Form->Open(SourceCode, Callback, ParentForm);
    return Form;
}

void TfrmDiagnosisConversionMain::Open(const QString &SourceCode,
                                       IDiagnosisConversionCallback *Callback, QWidget *) {
    // Callback may be null, which GoodClick allows for. The code must be stored before Convert,
    // which takes no argument and reads FSourceCode.
    FCallback = TInterfacePtr<IDiagnosisConversionCallback>(Callback);
    FSourceCode = SourceCode;
    Convert();
}

void TfrmDiagnosisConversionMain::Convert() {
    edtSourceCode->SetText(FSourceCode);
    // The client and the rule list live only for this call; the memo receives finished text and
    // keeps no link to them. DiagnosisConversionText throws on a null list, so the memo is then
    // not touched.
    TDiagnosisSvcClient Client;
    const std::unique_ptr<TDiagnosisConversionRuleList> Rules =
        Client.Svc()->GetConversionRuleList(FSourceCode);
    memConvertsTo->setPlainText(DiagnosisConversionText(Rules.get()));
}

void TfrmDiagnosisConversionMain::SelectSourceCode() {
    // Remembered so that the destructor can detach and close a manager that is still open.
    FManager = TfrmZOLTForm::CreateSimModal<TfrmDiagnosisManager>(&Application(), nullptr);
    FManager->Select(this, this, false, false, nullptr);
}

void TfrmDiagnosisConversionMain::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &, bool,
                                                         TZOLTSearchCancel &) {
    // Only an answer from a diagnosis manager counts; another form is ignored. The code is read
    // from the manager itself and the ID argument is left unused, because the server is asked by
    // code.
    if (auto *Manager = dynamic_cast<TfrmDiagnosisManager *>(SearchForm)) {
        FSourceCode = Manager->DiagnosisCode();
        Convert();
    }
}

void TfrmDiagnosisConversionMain::GoodClick() {
    // The base handles OK first, so the callback is not reached if that throws. The empty braces
    // are the target list: the rules shown in the memo are not passed on.
    TfrmZOLTChoice::GoodClick();
    if (FCallback)
        FCallback->DiagnosisConversionResult(
            FSourceCode, DiagnosisDataIncludeShared().CodeTypes().ICD10->ID(), {});
}

namespace {

// The navigator's and QuickNav's item: the window for no code yet.
class TDrugInteractionsCheckWrapper final : public TZOLTInterfacedObject,
                                            public IZOLTPlugInItemExecuteIntf,
                                            public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)
public:
    // The string argument is ignored. Without a callback, OK in this window reports to nobody.
    void Execute(const QString &) override {
        TfrmDiagnosisConversionMain::CreateAndOpen(QString(), nullptr, nullptr);
    }
};

TInterfacePtr<IZOLTPlugInItemIntf> NewConversionWrapper() {
    return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TDrugInteractionsCheckWrapper>());
}

// Both entries share the caption and the factory but have their own IDs. The first belongs to the
// Utilities group and names a large image; the second has no group and is of the QuickNav type.
const TZOLTPlugInRegistrar ConversionItems([] {
    AddReferenceNavigatorItem({"43A2E17FCEC14F31A38DD770F37236C4", ZOLTPlugInGroups::Utilities,
                               "Diagnosis Code Conversion", 100, QString(),
                               "DiagnosisConversionLarge"},
                              NewConversionWrapper);
    AddReferenceNavigatorItem({"8D8EEA78D6AC41D48AA595C8DEA1F171", nullptr,
                               "Diagnosis Code Conversion", 0, QString(), "",
                               ZOLTPlugInItemTypes::QuickNav},
                              NewConversionWrapper);
});

} // namespace
