/*
 * Edits two kinds of encounter section, free text (TXT) and image (IMG), each as one CHBRIDGE row
 * in the editor's client dataset. Add keeps the caller's encounter values in fields, and NewRecord
 * copies them into the new row. Saving ends in WriteSection, which applies the row in a
 * transaction and then announces the change. The free text itself is no column: it lies with the
 * object manager under the row's key, is loaded when the datasets open and is stored before the
 * row. Quick free texts fill a menu from ChTxtQk and load through the same object manager.
 * RegisterSectionEditors ties both windows to their type codes.
 */
#include "uTemplateItemTextEditor.h"
#include "uTemplateBrokerExecute.h"
#include "uQuickFreeTextEditor.h"
#include "uQuickFreeTextManager.h"
#include "uTemplateInclude.h"
#include "uUserTemplate.h"

#include "uChartsNeighbourWindows.h"

#include "uObjectManagerInclude.h"
#include "uRichViewEditActions.h"

#include "ZOLT.DB.Lib.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Streams.h"
#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/RichViewEdit.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmTemplateItemTextEditor, TfrmZOLTEditor)
KV_DEFINE_CLASS(TfrmTemplateImageEditor, TfrmZOLTEditor)

namespace {

// One fixed translation context serves the free functions and both classes; without a translation
// Qt gives the source text back.
QString FtText(const char *Source) {
    return QCoreApplication::translate("uTemplateItemTextEditor", Source);
}

// The quick free texts' messages: saved, deleted.
constexpr int QuickFreeTextSaved = 154;
constexpr int QuickFreeTextDeleted = 155;

// The quick free texts' own editor and manager unless a caller puts others in their place.
TQuickFreeTextWindows &QuickFreeTextWindows() {
    // Made at the first call and handed out by reference, so SetQuickFreeTextWindows changes what
    // later calls find. Either function can be empty after that, which is why the menu commands
    // test before they call.
    static TQuickFreeTextWindows Windows{
        [](TMemoryStream &Text, const QString &Label, QWidget *ParentForm) {
            uQuickFreeTextEditor::AddQuickFreeText(&Text, Label, ParentForm);
        },
        [](int UserID, QWidget *ParentForm) {
            TfrmQuickFreeTextManager::MiniManage(UserID, ParentForm);
        }};
    return Windows;
}

void QuickFreeTextsMissing(const char *Title) {
    ZOLTShowMessage(ChartsNeighbourText(TChartsNeighbourKind::nkTemplates, FtText(Title)));
}

int LoggedInUserID() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->Login ? Globals->Login->UserID : -1;
}

// What both section editors share: the section record of CHBRIDGE, keyed on BRIDGEID; Help
// only where there is a help page.
void SetUpSectionEditor(TfrmZOLTEditor &Editor, bool Help) {
    Editor.TableName = QStringLiteral("CHBRIDGE");
    Editor.SetKeyField(QStringLiteral("BRIDGEID"));
    Editor.cdsMain->FieldDefs().Add(QStringLiteral("BRIDGEID"), TFieldType::ftString, 32);
    TZOLTEditorButtons Buttons =
        EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSave,
                       TZOLTEditorButton::oebCancel, TZOLTEditorButton::oebClose});
    if (Help)
        Buttons |= EditorButtons({TZOLTEditorButton::oebHelp});
    Editor.SetButtons(Buttons);
}

// The new section's columns as both editors write them; its broker, date and status stay empty.
void FillNewSection(TClientDataSet &Section, const QString &EncounterID, std::int32_t PatientID,
                    int OrderID, const QString &BrokerType, const QString &BridgeType,
                    const QString &TemplateClass) {
    const auto Set = [&Section](const char *Name, const QString &Value) {
        Section.FieldByName(QLatin1String(Name))->SetAsString(Value);
    };
    Set("OWNERID", EncounterID);
    Section.FieldByName(QStringLiteral("PATIENTID"))->SetAsInteger(PatientID);
    Section.FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(OrderID);
    Set("TEMPLATEBROKERTYPE", BrokerType);
    Set("TEMPLATEBROKERCLASS", TemplateClass);
    Set("BRIDGETYPE", BridgeType);
}

// The row (after room was made for a new one) in one transaction, then message 90. The message
// names no encounter: the windows find the section by its ID and regenerate its class alone.
void WriteSection(TfrmZOLTEditor &Editor, bool NewSection) {
    TClientDataSet &Section = *Editor.cdsMain;
    // Posts a pending edit first, since only posted changes are applied.
    Section.CheckBrowseMode();
    {
        // The block ends the transaction before the message goes out, so a window that reads the
        // section again on message 90 finds it committed. If a step throws, neither Commit nor the
        // message is reached.
        TZOLTTransaction Transaction;
        // An edited row keeps its ORDERID. Doing this for a row saved before would shift the other
        // sections a second time.
        if (NewSection)
            MoveSectionsDownForNew(Section);
        ZOLTAdminApplyInTransaction({&Section});
        Transaction.Commit();
    }
    // Lives on the stack, and the message carries only its address: a receiver may read it during
    // the call but must not keep the pointer.
    TEncounterModified Modified;
    Modified.BridgeID = Section.FieldByName(QStringLiteral("BRIDGEID"))->AsString();
    Modified.BridgeType = Section.FieldByName(QStringLiteral("BRIDGETYPE"))->AsString();
    AppMessage(&Editor, QString(), EncounterMessages::SectionModified,
               reinterpret_cast<TZOLTMessageParam>(&Modified),
               Section.FieldByName(QStringLiteral("PATIENTID"))->AsInteger());
}

} // namespace

// -- the free-text editor

TfrmTemplateItemTextEditor::TfrmTemplateItemTextEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(FtText("Free Text"));
    SetUpSectionEditor(*this, true);
    SetHelpContext(1317);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Top = new QHBoxLayout;
    Top->addWidget(new QLabel(FtText("Description"), Client));
    edtDescription =
        NewDBEdit(QStringLiteral("edtDescription"), QStringLiteral("TEMPLATEBROKERLABEL"));
    edtDescription->setParent(Client);
    edtDescription->setMaxLength(30);
    Top->addWidget(edtDescription, 1);
    Layout->addLayout(Top);

    rveText = new TRichViewEdit(Client);
    rveText->setObjectName(QStringLiteral("rveText"));
    rveText->SetStyle(UserTemplatePreviewStyle());
    tbrText = new QToolBar(Client);
    tbrText->setObjectName(QStringLiteral("tbrText"));
    tbrText->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes a toolbar action and adds it to the window too. With this shortcut context the keys
    // work while the focus is in a widget the action belongs to or in one of its children, so on
    // the toolbar alone they would not work from the text.
    const auto Act = [this](const char *Name, const char *Caption, const QKeySequence &Keys,
                            std::function<void()> Run) {
        QAction *A = tbrText->addAction(FtText(Caption));
        A->setObjectName(QLatin1String(Name));
        A->setShortcut(Keys);
        A->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(A);
        connect(A, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        return A;
    };
    actSpellCheck =
        Act("actSpellCheck", "Spell Check", QKeySequence(Qt::Key_F7), [this] { SpellCheck(); });
    actCut = Act("actCut", "Cut", QKeySequence::Cut, [this] { rveText->cut(); });
    actCopy = Act("actCopy", "Copy", QKeySequence::Copy, [this] { rveText->copy(); });
    actPaste = Act("actPaste", "Paste", QKeySequence::Paste, [this] { rveText->paste(); });
    actUndo = Act("actUndo", "Undo", QKeySequence::Undo, [this] { rveText->Undo(); });
    actRedo =
        Act("actRedo", "Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { rveText->Redo(); });
    actSelectAll = Act("actSelectAll", "Select All", QKeySequence::SelectAll,
                       [this] { rveText->selectAll(); });
    mnuQuick = new QMenu(FtText("Quick"), this);
    mnuQuick->setObjectName(QStringLiteral("mnuQuick"));
    // The fixed boundary of the menu: BuildQuickMenu puts the quick texts ahead of it, and the two
    // commands below stay behind it. It must remain the first entry that is added here.
    mnuQuick->addSeparator();
    actAddAsQuick = mnuQuick->addAction(FtText("Add Current Text as Quick"));
    actAddAsQuick->setObjectName(QStringLiteral("actAddAsQuick"));
    connect(actAddAsQuick, &QAction::triggered, this,
            [this] { Guarded([this] { AddCurrentTextAsQuick(); }); });
    actManageQuicks = mnuQuick->addAction(FtText("Manage Quicks"));
    actManageQuicks->setObjectName(QStringLiteral("actManageQuicks"));
    connect(actManageQuicks, &QAction::triggered, this, [this] {
        Guarded([this] {
            const TQuickFreeTextWindows &Windows = QuickFreeTextWindows();
            if (!Windows.Manage)
                return QuickFreeTextsMissing("Quick Free Text Manager");
            Windows.Manage(LoggedInUserID(), this);
        });
    });
    tbrText->addAction(mnuQuick->menuAction());
    // The toolbar makes the button itself, so it has to be asked for. A plain click then opens the
    // menu, as the menu action has no command of its own.
    if (auto *Button =
            qobject_cast<QToolButton *>(tbrText->widgetForAction(mnuQuick->menuAction())))
        Button->setPopupMode(QToolButton::InstantPopup);
    Layout->addWidget(tbrText);
    Layout->addWidget(rveText, 1);

    // The context menu copies and pastes plain text only.
    popText = new QMenu(this);
    popText->setObjectName(QStringLiteral("popText"));
    connect(popText->addAction(FtText("Copy")), &QAction::triggered, this, [this] {
        // Qt separates paragraphs in selectedText() with U+2029 instead of a line feed. Two
        // selected paragraphs "a" and "b" would otherwise reach the clipboard with that character
        // between them.
        QString Text = rveText->textCursor().selectedText();
        Text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        QGuiApplication::clipboard()->setText(Text);
    });
    connect(popText->addAction(FtText("Paste")), &QAction::triggered, this, [this] {
        Guarded([this] { rveText->InsertText(QGuiApplication::clipboard()->text()); });
    });
    connect(popText->addAction(FtText("Select All")), &QAction::triggered, rveText,
            &QTextEdit::selectAll);
    rveText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rveText, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { popText->popup(rveText->mapToGlobal(At)); });

    // Taken once per editor and given back in the destructor; the two calls have to stay paired.
    FEditActions = GetRichViewEditActions();
    // A local copy lets the callback below hold the pointer itself and not reach through this
    // window.
    TdatRichViewEditActions *Actions = FEditActions;
    rveText->SetWordAcceptable(
        [Actions](const QString &Word) { return Actions->WordAcceptable(Word); });
    // The text is bound to no field, so typing alone would leave the record unedited. This handler
    // puts the dataset into edit state and marks the window modified. FLoading keeps a text being
    // loaded from counting as a change by the user.
    connect(rveText->document(), &QTextDocument::contentsChanged, this, [this] {
        Guarded([this] {
            if (FLoading || !cdsMain->Active())
                return;
            if (!ZOLTDBLib::IsInEditMode(cdsMain))
                cdsMain->Edit();
            SetModified(true);
        });
    });
    // Without the global object FObjMan stays empty until SetObjMan supplies one; meanwhile
    // LoadText gives false and SaveChanges raises.
    if (ZOLTGlobals())
        ZOLTGlobals()->NeedLegacyObjManIntf(FObjMan);
    SetClientWidth(660);
    SetClientHeight(400);
}

TfrmTemplateItemTextEditor::~TfrmTemplateItemTextEditor() {
    // The callback holds the bare pointer to the edit actions, so it is taken off before they are
    // released. The text control is still alive here, because child widgets go only after this
    // body.
    rveText->SetWordAcceptable({});
    ReleaseRichViewEditActions();
}

void TfrmTemplateItemTextEditor::SetObjMan(const TInterfacePtr<IZOLTObjMan> &ObjMan) {
    // An empty pointer is ignored, so the manager found in the constructor stays in use.
    if (ObjMan)
        FObjMan = ObjMan;
}

bool TfrmTemplateItemTextEditor::Add(const QString &EncounterID, std::int32_t PatientID,
                                     int OrderID, const QString &BridgeType,
                                     const QString &TemplateClass, QWidget *AParentForm) {
    // Set before the base Add is called, because NewRecord reads these fields to fill the row.
    FEncounterID = EncounterID;
    FPatientID = PatientID;
    FOrderID = OrderID;
    FBridgeType = BridgeType;
    FTemplateClass = TemplateClass;
    return TfrmZOLTEditor::Add(AParentForm);
}

void TfrmTemplateItemTextEditor::NewRecord() {
    // The base has to start the record first: fields can be set only while the dataset is
    // inserting or editing.
    TfrmZOLTEditor::NewRecord();
    FillNewSection(*cdsMain, FEncounterID, FPatientID, FOrderID, QStringLiteral("TXT"), FBridgeType,
                   FTemplateClass);
    // Tells WriteSection to make room among the encounter's sections; it holds until a save has
    // gone through.
    FNewSection = true;
}

// Replaces the text with the one stored under the ID, which may be a section's key or a quick free
// text's. False means that there is no manager or nothing was found, and the control is untouched;
// any other exception passes on to the caller.
bool TfrmTemplateItemTextEditor::LoadText(const QString &ID) {
    if (!FObjMan)
        return false;
    TMemoryStream Stream;
    int DataType = TObjectManagerConstsDataType::Unknown;
    int Compression = 0;
    try {
        if (!FObjMan->GetObject(ID, &Stream, nullptr, DataType, Compression))
            return false;
    } catch (const Exception &E) {
        // Nothing stored under the ID: the text stays as it is.
        if (!IsUnknownObjManID(E))
            throw;
        return false;
    }
    // While this is set, the contentsChanged handler leaves the record and the modified mark
    // alone. A caller that wants the load to count as a change must say so itself, as ChooseQuick
    // does.
    FLoading = true;
    // The bytes are read as UTF-8, the form in which SaveChanges writes them.
    rveText->LoadText(QString::fromUtf8(Stream.Bytes()));
    FLoading = false;
    return true;
}

void TfrmTemplateItemTextEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    // Asked after the base has opened the dataset, since state and key come from it. A record
    // being inserted has no stored text yet, so nothing is looked up.
    if (cdsMain->State() != TDataSetState::dsInsert)
        LoadText(PKValue());
    BuildQuickMenu();
}

bool TfrmTemplateItemTextEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Trimmed for the test only: a text of blanks and line breaks is refused, while blanks around
    // real text are stored as typed.
    if (!rveText->PlainText().trimmed().isEmpty())
        return true;
    IssueAtControl(rveText, FtText("Problem"),
                   FtText("There must be some free text in order to save this in the note.  "
                          "Please enter some text, or cancel if no text should be entered."),
                   TZOLTFormUserNotificationType::untError);
    return false;
}

void TfrmTemplateItemTextEditor::SaveChanges() {
    // The text is stored before WriteSection sends its message, so a window that regenerates the
    // section on hearing it finds the new text. If storing throws, WriteSection is not reached: no
    // section moves and no message goes out.
    TfrmZOLTEditor::SaveChanges();
    if (!FObjMan)
        throw Exception(FtText("The free text cannot be stored: there is no object manager."));
    const QByteArray Text = rveText->PlainText().toUtf8();
    TMemoryStream Stream;
    // The size counts UTF-8 bytes, not characters: "é" is one character and two bytes.
    Stream.Write(Text.constData(), Text.size());
    // Writing leaves the position at the end, and reading on from there would yield nothing.
    Stream.SetPosition(0);
    FObjMan->EditObject(PKValue(), &Stream, nullptr, TObjectManagerConstsDataType::PlainText,
                        TObjectManagerConstsCompression::Pkzip);
    WriteSection(*this, FNewSection);
    // Cleared only after the row is written. A second save in the same window then moves no
    // sections, and after a failed save the next try still makes room.
    FNewSection = false;
}

void TfrmTemplateItemTextEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = FtText("Free Text");
    else if (Kind == 4)
        Text = FtText("free text");
}

void TfrmTemplateItemTextEditor::FormActivate(TObject *Sender) {
    TfrmZOLTEditor::FormActivate(Sender);
    // The edit actions work on one active view, so they are pointed at this text whenever the
    // window comes to the front.
    FEditActions->SetActiveRichView(rveText);
}

void TfrmTemplateItemTextEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                             TZOLTMessageParam Param2) {
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    // The menu is read again from the table whichever quick text was saved or deleted; the
    // parameters are not needed.
    if (Msg == QuickFreeTextSaved || Msg == QuickFreeTextDeleted)
        BuildQuickMenu();
}

void TfrmTemplateItemTextEditor::BuildQuickMenu() {
    // Each menu item knows its quick text only by index, so the items and the lists of IDs and
    // labels are emptied and refilled together. Changing one of them alone would make an item load
    // another's text.
    for (QAction *Item : QuickItems) {
        mnuQuick->removeAction(Item);
        delete Item;
    }
    QuickItems.clear();
    QuickIDs.clear();
    QuickLabels.clear();
    TZOLTAbstractQuery Quicks;
    Quicks.SQL()->SetText(QStringLiteral(
        "SELECT QuickFreeTextID, QuickFreeTextName, TemplateBrokerLabel FROM ChTxtQk WHERE UserID "
        "= :UserID ORDER BY QuickFreeTextName"));
    Quicks.ParamByName(QStringLiteral("UserID"))->SetAsInteger(LoggedInUserID());
    Quicks.Open();
    // The separator is the first action only once the old items are gone, so this must follow the
    // loop above. Inserting before it keeps the order of the query: A, then B, then the separator.
    QAction *Separator = mnuQuick->actions().value(0);
    for (; !Quicks.Eof(); Quicks.Next()) {
        auto *Item = new QAction(
            Quicks.FieldByName(QStringLiteral("QuickFreeTextName"))->AsString(), mnuQuick);
        // Taken before the item is appended, so the size so far is the slot it will get: 0 for the
        // first, 1 for the second. The lists below must grow in the same pass.
        const int Index = int(QuickItems.size());
        connect(Item, &QAction::triggered, this,
                [this, Index] { Guarded([this, Index] { ChooseQuick(Index); }); });
        mnuQuick->insertAction(Separator, Item);
        QuickItems.push_back(Item);
        QuickIDs << Quicks.FieldByName(QStringLiteral("QuickFreeTextID"))->AsString();
        QuickLabels << Quicks.FieldByName(QStringLiteral("TemplateBrokerLabel"))->AsString();
    }
    // With no quick texts there is nothing to manage and the command is hidden; the title still
    // shows the count, "Quick (0)".
    actManageQuicks->setVisible(!QuickItems.empty());
    mnuQuick->setTitle(FtText("Quick") + QStringLiteral(" (%1)").arg(QuickItems.size()));
}

void TfrmTemplateItemTextEditor::ChooseQuick(int Index) {
    if (Index < 0 || Index >= QuickIDs.size())
        return;
    // The question comes only when there is text to lose, and blanks count as text here. Any
    // answer but Yes leaves both text and description alone.
    if (!rveText->PlainText().isEmpty() &&
        AppMsgBox(FtText("Confirm"), FtText("Confirm"),
                  FtText("Are you sure that you want to overwrite the current free text with "
                         "that from the quick free text?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                  nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    // Needed before the label is set, and also for the text: LoadText keeps the change handler
    // quiet, so that would not start the edit.
    if (!ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->Edit();
    // A quick text without a label keeps the description already entered.
    if (const QString Label = QuickLabels[Index]; !Label.isEmpty())
        cdsMain->FieldByName(QStringLiteral("TEMPLATEBROKERLABEL"))->SetAsString(Label);
    // Marked by hand, as a loaded text does not mark itself; when nothing is stored under the ID,
    // this step is left out.
    if (LoadText(QuickIDs[Index]))
        SetModified(true);
}

void TfrmTemplateItemTextEditor::AddCurrentTextAsQuick() {
    if (rveText->PlainText().isEmpty()) {
        IssueAtControl(rveText, FtText("Problem"),
                       FtText("There must be some free text in order to save this as a quick "
                              "free text."),
                       TZOLTFormUserNotificationType::untError);
        return;
    }
    const TQuickFreeTextWindows &Windows = QuickFreeTextWindows();
    if (!Windows.Add)
        return QuickFreeTextsMissing("Quick Free Text Editor");
    const QByteArray Text = rveText->PlainText().toUtf8();
    TMemoryStream Stream;
    Stream.Write(Text.constData(), Text.size());
    Stream.SetPosition(0);
    // The description is taken from the control, so it goes along as typed, even before it has
    // reached the record. The stream is local and ends with this method.
    Windows.Add(Stream, edtDescription->text(), this);
}

void TfrmTemplateItemTextEditor::SpellCheck() {
    // Starts the edit even if the check then corrects nothing. The modified mark is left to the
    // change handler, which sets it at the first correction.
    if (!ZOLTDBLib::IsInEditMode(cdsMain))
        cdsMain->Edit();
    FEditActions->SetActiveRichView(rveText);
    FEditActions->SpellCheck();
}

// -- the image section editor

TfrmTemplateImageEditor::TfrmTemplateImageEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(FtText("Image"));
    // No Help button, as this editor sets no help context.
    SetUpSectionEditor(*this, false);
    SetClientWidth(320);
    SetClientHeight(60);
}

TfrmTemplateImageEditor::~TfrmTemplateImageEditor() = default;

bool TfrmTemplateImageEditor::Add(const QString &EncounterID, std::int32_t PatientID, int OrderID,
                                  const QString &BridgeType, const QString &TemplateClass,
                                  QWidget *AParentForm) {
    // As in the free-text editor, kept before the base call so that NewRecord finds them.
    FEncounterID = EncounterID;
    FPatientID = PatientID;
    FOrderID = OrderID;
    FBridgeType = BridgeType;
    FTemplateClass = TemplateClass;
    return TfrmZOLTEditor::Add(AParentForm);
}

void TfrmTemplateImageEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    // "IMG" has to match the code in RegisterSectionEditors, or the section would not find its way
    // back to this window.
    FillNewSection(*cdsMain, FEncounterID, FPatientID, FOrderID, QStringLiteral("IMG"), FBridgeType,
                   FTemplateClass);
    FNewSection = true;
}

void TfrmTemplateImageEditor::SaveChanges() {
    // The row is all this editor stores; no object is written under its key.
    TfrmZOLTEditor::SaveChanges();
    WriteSection(*this, FNewSection);
    // Reached only when the row went in, so a failed save is still treated as new at the next try.
    FNewSection = false;
}

void TfrmTemplateImageEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3 || Kind == 4)
        Text = FtText("Image");
}

// -- the unit's routines

void SetQuickFreeTextWindows(TQuickFreeTextWindows Windows) {
    // Both functions are replaced at once. Where one is empty, its menu command shows a message
    // instead of a window.
    QuickFreeTextWindows() = std::move(Windows);
}

// Connects the type codes that NewRecord writes with the windows that edit such sections later.
// Turning it off puts empty functions in their place, so that nothing leads here any more.
void RegisterSectionEditors(bool On) {
    if (!On) {
        SetTemplateSectionEditor(QStringLiteral("TXT"), {});
        SetTemplateSectionEditor(QStringLiteral("IMG"), {});
        return;
    }
    SetTemplateSectionEditor(QStringLiteral("TXT"), [](const TTemplateSectionEdit &Section) {
        // The application object is the owner, so the window outlives this call and the pointer is
        // not freed here.
        auto *Editor = TfrmZOLTForm::CreateMDI<TfrmTemplateItemTextEditor>(&Application());
        Editor->Edit(Section.BridgeID, Section.ParentForm);
    });
    SetTemplateSectionEditor(QStringLiteral("IMG"), [](const TTemplateSectionEdit &Section) {
        auto *Editor = TfrmZOLTForm::CreateMDI<TfrmTemplateImageEditor>(&Application());
        Editor->Edit(Section.BridgeID, Section.ParentForm);
    });
}
