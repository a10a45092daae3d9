/*
 * Shows a dialog for editing a script and its token values, with compiling and loading from or
 * saving to a text file. Edit takes the texts, an optional engine and an optional callback, and
 * shows the form; OK hands script and tokens back through the callback, and closing the form drops
 * both engine and callback. The texts live in the editor frame, so this class reads them from
 * there whenever it needs them. Compiler messages are kept beside the visible list, and each row
 * refers to its message by index.
 */
#include "uZOLTScriptEditor.h"

#include "uZOLTScriptEditorFrame.h"
#include "uZOLTScriptEngine.h"

#include "UI/Guard.h"
#include "UI/SynEdit.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmZOLTScriptEditor, TfrmZOLTChoice)

namespace {

// Plain helper functions have no tr of their own, so the translation context is named here;
// translations are looked up under this exact name.
QString ScrEdTr(const char *Source) {
    return QCoreApplication::translate("uZOLTScriptEditor", Source);
}

// Which compiler message a line of the list shows.
constexpr int ScrEdMessageRole = Qt::UserRole + 1;

} // namespace

IZOLTScriptEditorCallback::~IZOLTScriptEditorCallback() = default;

TfrmZOLTScriptEditor::TfrmZOLTScriptEditor(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner)
    , FCompilerMessages(std::make_unique<TZOLTCompilerMessageList>()) {
    SetCaption(ScrEdTr("Edit Script"));
    resize(640, 560);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actCompile = tbrMain->addAction(ScrEdTr("Compile"));
    tbrMain->addSeparator();
    actLoad = tbrMain->addAction(ScrEdTr("Load From File"));
    actSave = tbrMain->addAction(ScrEdTr("Save To File"));
    Layout->addWidget(tbrMain);

    // Created with the form as owner, then moved under the client panel so that the panel's layout
    // can place it.
    fraEditor = TZOLTFrame::Create<TfraZOLTScriptEditorFrame>(this);
    fraEditor->setParent(Client);
    fraEditor->SetTokenRefreshInterval(300);
    FHighlighter = new TSynPasSyn(this);
    fraEditor->mmoMain->SetHighlighter(FHighlighter);
    // Lets the Tab key type a tab into the script instead of moving to the next control.
    fraEditor->mmoMain->setTabChangesFocus(false);
    Layout->addWidget(fraEditor, 1);

    stbMain = new QStatusBar(Client);
    stbMain->setObjectName(QStringLiteral("stbMain"));
    stbMain->setSizeGripEnabled(false);
    pnlCaret = new QLabel(stbMain);
    stbMain->addWidget(pnlCaret);
    Layout->addWidget(stbMain);

    // Loading and saving raise on file errors, and Qt does not support exceptions that leave a
    // slot, so the handlers run inside Guarded.
    connect(actCompile, &QAction::triggered, this, [this] { Guarded([&] { Compile(); }); });
    connect(actLoad, &QAction::triggered, this, [this] { Guarded([&] { LoadFromFile(); }); });
    connect(actSave, &QAction::triggered, this, [this] { Guarded([&] { SaveToFile(); }); });
    connect(fraEditor->lbxMessages, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *Item) { Guarded([&] { MessageDoubleClicked(Item); }); });
    fraEditor->mmoMain->OnStatusChange = [this] { UpdateCaret(); };
    // Fills the caret panel once by hand, before any status change has been reported.
    UpdateCaret();
}

// The callback captures this form and the highlighter is a separate object, while the editor can
// outlive this body. Both links are cut first so that the editor does not reach either during
// teardown.
TfrmZOLTScriptEditor::~TfrmZOLTScriptEditor() {
    fraEditor->mmoMain->OnStatusChange = nullptr;
    fraEditor->mmoMain->SetHighlighter(nullptr);
}

// Sets engine, callback, ID and visibility anew on each call, because closing the form cleared the
// previous caller's. All of it must be in place before ClassFormShow.
void TfrmZOLTScriptEditor::Edit(const QString &ScriptText, const QString &TokenText,
                                TdatZOLTScriptEngine *AEngine, IZOLTScriptEditorCallback *Callback,
                                QWidget *AParentForm, int AScriptID, bool AllowTokens) {
    Q_UNUSED(AParentForm);
    Engine = AEngine;
    FCallback = TInterfacePtr<IZOLTScriptEditorCallback>(Callback);
    FScriptID = AScriptID;
    // Needed in both directions: ForgetCaller hid the action at the last close, and without an
    // engine there is nothing to compile with.
    actCompile->setVisible(Engine != nullptr);
    fraEditor->splMain->widget(0)->setVisible(AllowTokens);
    SetScript(ScriptText);
    SetTokenValues(TokenText);
    ClassFormShow();
}

QString TfrmZOLTScriptEditor::GetScript() const {
    return fraEditor->GetScript();
}

void TfrmZOLTScriptEditor::SetScript(const QString &Value) {
    fraEditor->SetScript(Value);
}

QString TfrmZOLTScriptEditor::GetTokenValues() const {
    return fraEditor->GetTokenValues();
}

void TfrmZOLTScriptEditor::SetTokenValues(const QString &Value) {
    fraEditor->SetTokenValues(Value);
}

void TfrmZOLTScriptEditor::Compile() {
    if (!Engine)
        return;
    QListWidget *List = fraEditor->lbxMessages;
    // Rows and messages are emptied together, since a row left over would point by index at a
    // message from another run.
    List->clear();
    FCompilerMessages->Clear();
    TStringList TokenValues;
    TokenValues.SetText(GetTokenValues());
    Engine->CompileScript(GetScript(), FCompilerMessages.get(), &TokenValues, true);
    for (int i = 0; i < FCompilerMessages->Count(); ++i) {
        auto *Line = new QListWidgetItem(FCompilerMessages->Items(i)->AsString(), List);
        // The row keeps the index of its message, from which MessageDoubleClicked finds the
        // position in the script.
        Line->setData(ScrEdMessageRole, i);
    }
    // This row carries no index, so a double-click on it does nothing. It is added whether or not
    // there were messages.
    List->addItem(ScrEdTr("Compile complete..."));
}

void TfrmZOLTScriptEditor::MessageDoubleClicked(QListWidgetItem *Item) {
    if (!Item)
        return;
    const QVariant Index = Item->data(ScrEdMessageRole);
    if (!Index.isValid() || Index.toInt() >= FCompilerMessages->Count())
        return;
    const TZOLTCompilerMessage *Message = FCompilerMessages->Items(Index.toInt());
    TSynEdit *Editor = fraEditor->mmoMain;
    const QTextBlock Block = Editor->document()->findBlockByNumber(qMax(0, Message->Line - 1));
    if (!Block.isValid())
        return;
    QTextCursor Cursor(Block);
    // A block's length includes its line separator, so length minus 1 is the end of the text. On a
    // line of 10 characters the length is 11: column 5 gives offset 4, column 40 is held to offset
    // 10, and column 0 to offset 0.
    Cursor.setPosition(Block.position() + qBound(0, Message->Column - 1, Block.length() - 1));
    Editor->setTextCursor(Cursor);
    Editor->setFocus();
}

QString TfrmZOLTScriptEditor::PromptForOpenFileName() {
    return QFileDialog::getOpenFileName(this, QString(), QString(), ScrEdTr("All Files (*.*)"));
}

QString TfrmZOLTScriptEditor::PromptForSaveFileName() {
    return QFileDialog::getSaveFileName(this, QString(), QString(), ScrEdTr("All Files (*.*)"));
}

void TfrmZOLTScriptEditor::LoadFromFile() {
    const QString FileName = PromptForOpenFileName();
    // The dialog returns an empty name when it is cancelled.
    if (FileName.isEmpty())
        return;
    // Asks when there is text to lose. No is the default button, and any answer but Yes keeps the
    // script.
    if (!GetScript().isEmpty() &&
        QMessageBox::question(this, ScrEdTr("Confirm"),
                              ScrEdTr("Script editor not empty.  Are you sure you wish to overwrite?"),
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    QFile File(FileName);
    // The file is opened before the editor is cleared, so a file that cannot be opened leaves the
    // script as it was.
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2")
                              .arg(FileName, File.errorString()));
    // Typed in: the token grid follows as after an edit.
    fraEditor->mmoMain->clear();
    fraEditor->mmoMain->setPlainText(QString::fromUtf8(File.readAll()));
}

void TfrmZOLTScriptEditor::SaveToFile() {
    const QString FileName = PromptForSaveFileName();
    if (FileName.isEmpty())
        return;
    // Passing through TStringList makes the file's line breaks those that Text produces. The UTF-8
    // encoding matches what LoadFromFile expects.
    TStringList Lines;
    Lines.SetText(GetScript());
    QFile File(FileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        File.write(Lines.Text().toUtf8()) < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(FileName, File.errorString()));
}

// Saves the script first and then the tokens, both under the ID given to Edit; if SaveScript
// raises, the tokens are not saved. The callback must still be set here, so ForgetCaller may not
// run earlier.
void TfrmZOLTScriptEditor::GoodClick() {
    TfrmZOLTChoice::GoodClick();
    if (!FCallback)
        return;
    FCallback->SaveScript(GetScript(), FScriptID);
    FCallback->SaveTokens(GetTokenValues(), FScriptID);
}

// Releases the caller's callback and engine so that a closed form holds on to neither. Compile is
// hidden because it needs the engine.
void TfrmZOLTScriptEditor::ForgetCaller() {
    FCallback = TInterfacePtr<IZOLTScriptEditorCallback>();
    Engine = nullptr;
    actCompile->setVisible(false);
}

// Runs for a cancelled edit too, where the callback is dropped without having been given anything.
void TfrmZOLTScriptEditor::FormClose(TObject *Sender, TCloseAction &Action) {
    TfrmZOLTChoice::FormClose(Sender, Action);
    ForgetCaller();
}

void TfrmZOLTScriptEditor::UpdateCaret() {
    pnlCaret->setText(fraEditor->mmoMain->CaretXYText());
}
