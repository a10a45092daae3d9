/*
 * Computes SHA-1 digests of typed text or of a file and shows them as hexadecimal text. A
 * registrar adds a quick-navigation item whose wrapper opens the window. The constructor builds
 * the controls by hand and ties the buttons to the handlers. Both generate handlers check their
 * input before they touch the result box, so a rejected input leaves the previous digest in place.
 */
#include "uGenerateHash.h"

#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"

#include "ZOLT.Hash.Lib.h"

#include "KelButton.h"

#include "UI/Forms.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString HashTr(const char *Text) {
    return QCoreApplication::translate("uGenerateHash", Text);
}

// Blanks, line breaks and every other control character off both ends.
QString TrimControls(const QString &Text) {
    qsizetype First = 0;
    qsizetype Last = Text.size();
    // Both loops stop where the ends meet, so a text of blanks alone gives an empty string. For
    // two blanks, "ab" and a line break, First stops at 2 and Last at 4, and two characters are
    // kept. Blanks inside the text stay.
    while (First < Last && Text.at(First).unicode() <= 0x20)
        ++First;
    while (Last > First && Text.at(Last - 1).unicode() <= 0x20)
        --Last;
    return Text.mid(First, Last - First);
}

// Owner and widget parent are separate: the form owns the button as a component, while Parent is
// the panel or group box that displays it.
TKelButton *NewButton(TComponent *Owner, QWidget *Parent, const char *Name, const QString &Text) {
    auto *Button = new TKelButton(Owner);
    Button->SetName(QLatin1String(Name));
    Button->setParent(Parent);
    Button->SetCaption(Text);
    return Button;
}

const TZOLTPlugInRegistrar GenerateHashItem([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::QuickNav);
    Item->Index = QString::fromLatin1(GenerateHashItemID);
    Item->Title = QStringLiteral("Generate Hash");
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TGenerateHashWrapper>());
    });
});

} // namespace

KV_DEFINE_CLASS(TfrmGenerateHash, TfrmZOLTChoice)

TfrmGenerateHash::TfrmGenerateHash(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(HashTr("Generate Hash"));
    SetClientWidth(520);
    SetClientHeight(360);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(6, 6, 6, 6);

    lblSourceData = new QLabel(HashTr("Source Data"), Client);
    lblSourceData->setObjectName(QStringLiteral("lblSourceData"));
    mmoSourceData = new QPlainTextEdit(Client);
    mmoSourceData->setObjectName(QStringLiteral("mmoSourceData"));
    lblSourceData->setBuddy(mmoSourceData);
    lblGeneratedHash = new QLabel(HashTr("Generated SHA-1 Hash"), Client);
    lblGeneratedHash->setObjectName(QStringLiteral("lblGeneratedHash"));
    mmoGeneratedHash = new QPlainTextEdit(Client);
    mmoGeneratedHash->setObjectName(QStringLiteral("mmoGeneratedHash"));
    // A SHA-1 digest is one line of 40 hexadecimal digits, so this box stays low and the source
    // box takes the spare height through its stretch factor.
    mmoGeneratedHash->setMaximumHeight(60);
    lblGeneratedHash->setBuddy(mmoGeneratedHash);

    auto *Buttons = new QHBoxLayout;
    btnClearAll = NewButton(this, Client, "btnClearAll", HashTr("Clear All"));
    grpSHA1 = new QGroupBox(HashTr("SHA-1 Hash"), Client);
    grpSHA1->setObjectName(QStringLiteral("grpSHA1"));
    auto *Group = new QHBoxLayout(grpSHA1);
    btnGenerateFromFile =
        NewButton(this, grpSHA1, "btnGenerateFromFile", HashTr("Generate from file..."));
    btnGenerateFromMemo = NewButton(this, grpSHA1, "btnGenerateFromMemo", HashTr("Generate from memo"));
    Group->addWidget(btnGenerateFromFile);
    Group->addWidget(btnGenerateFromMemo);
    Buttons->addWidget(btnClearAll, 0, Qt::AlignBottom);
    Buttons->addStretch(1);
    Buttons->addWidget(grpSHA1);

    Layout->addWidget(lblSourceData);
    Layout->addWidget(mmoSourceData, 1);
    Layout->addWidget(lblGeneratedHash);
    Layout->addWidget(mmoGeneratedHash);
    Layout->addLayout(Buttons);

    // The handlers capture the form, which also owns the buttons.
    btnClearAll->OnClick = [this](TObject *Sender) { btnClearAllClick(Sender); };
    btnGenerateFromFile->OnClick = [this](TObject *Sender) { btnGenerateFromFileClick(Sender); };
    btnGenerateFromMemo->OnClick = [this](TObject *Sender) { btnGenerateFromMemoClick(Sender); };
}

TfrmGenerateHash::~TfrmGenerateHash() = default;

void TfrmGenerateHash::btnClearAllClick(TObject *) {
    mmoSourceData->clear();
    mmoGeneratedHash->clear();
}

void TfrmGenerateHash::btnGenerateFromMemoClick(TObject *) {
    // The digest is that of the trimmed text: "abc" with a line break after it gives the same
    // result as "abc". A file with that line break is hashed with it, so file and memo can differ
    // for what looks like the same content.
    const QString Source = TrimControls(mmoSourceData->toPlainText());
    if (Source.isEmpty()) {
        ZOLTShowMessage(
            QStringLiteral("Please enter some data into the 'Source Data' box, then try again"));
        return;
    }
    // Emptied first, so that an exception while hashing can't leave an older digest beside the new
    // source.
    mmoGeneratedHash->clear();
    mmoGeneratedHash->setPlainText(ZOLTHashLib().FSHA1.HashStringAsHex(Source));
}

void TfrmGenerateHash::btnGenerateFromFileClick(TObject *) {
    const QString FileName = PromptForFileName();
    // A cancelled dialog, a folder and a path that no longer exists all end here without a
    // message.
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return;
    mmoGeneratedHash->clear();
    mmoGeneratedHash->setPlainText(ZOLTHashLib().FSHA1.HashFileAsHex(FileName));
}

// Virtual, so that a derived class can supply the name without showing the dialog.
QString TfrmGenerateHash::PromptForFileName() {
    // "*" rather than "*.*": files without an extension are files too.
    return QFileDialog::getOpenFileName(this, QString(), QString(), HashTr("All Files (*)"));
}

TGenerateHashWrapper::TGenerateHashWrapper() = default;
TGenerateHashWrapper::~TGenerateHashWrapper() = default;

void TGenerateHashWrapper::Execute(const QString &) {
    // Application is passed as the owner, so the form outlives this wrapper's call.
    TfrmGenerateHash *Form = TfrmZOLTForm::CreateMDI<TfrmGenerateHash>(&Application());
    Form->ClassFormShow();
}
