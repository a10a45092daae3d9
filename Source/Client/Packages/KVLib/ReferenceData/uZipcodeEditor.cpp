/*
 * Maintains zip codes and fills in city and state for a code typed elsewhere. One record kind
 * describes the table for editor and manager, with a rule that demands a state unless a
 * configuration item waives it. LookUpZipcode asks the service for a code and, if allowed, offers
 * to add an unknown one through replaceable dialogs that open the editor with the code already
 * entered. A popup menu opens the same editor to add or edit, and BindZipcodeFields ties a form's
 * address fields to the lookup at each open of its dataset. Static registrars announce kind,
 * editor and configuration items at load.
 */
#include "uZipcodeEditor.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uZOLTEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTFormatSettings.h"

#include "KVSvrCore_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QCoreApplication>
#include <QAction>
#include <QMenu>
#include <QPointer>

namespace {

QString ZipText(const char *Source) {
    return QCoreApplication::translate("uZipcodeEditor", Source);
}

const QString ZipcodeField = QStringLiteral("ZIPCODE");
const QString CityField = QStringLiteral("CITY");
const QString StateField = QStringLiteral("STATE");

} // namespace

// One shared instance, so that the state rule reads its setting under the same item name that
// TZipcodeConfigItems registers.
const TAddressConfigItems &AddressConfigItems() {
    static const TAddressConfigItems Items;
    return Items;
}

TKelvaRecordKindRule StateRequiredRule(const QString &StateFieldName) {
    // An empty result means the record passes; otherwise the text is the message. A state of two
    // blanks is trimmed to nothing and refused, unless DoNotRequireState is on. The field name is
    // captured by value because the rule outlives this call.
    return {StateFieldName, [StateFieldName](TDataSet &Record) {
                if (ZOLTConfigItemOn(AddressConfigItems().DoNotRequireState) ||
                    !Record.FieldByName(StateFieldName)->AsString().trimmed().isEmpty())
                    return QString();
                return ZipText("State cannot be blank.  Please enter a value for it.");
            }};
}

const TKelvaRecordKind &ZipcodeRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Zipcodes");
        K.DisplayName = ZipText("Zipcodes");
        K.ServiceName = QStringLiteral("ZipcodeSvc");
        K.KeyField = ZipcodeField;
        K.KeyType = TKelvaRecordKeyType::rkkString;
        K.EditorCaption = ZipText("Zipcode Editor");
        K.EditorTable = QStringLiteral("ZipcodeEditor");
        K.DatabaseTable = QStringLiteral("Zipcodes");
        // The key holds five characters, the same length to which LookUpZipcode cuts a longer code
        // before searching or adding it.
        K.EditorFields = {{ZipcodeField, TFieldType::ftString, 5, ZipText("&Zipcode")},
                          {CityField, TFieldType::ftString, 25, ZipText("Ci&ty")},
                          {StateField, TFieldType::ftString, 2, ZipText("&State")}};
        K.Rules = {StateRequiredRule(StateField)};
        K.ManagerCaption = ZipText("Zipcode Manager");
        K.ManagerTable = QStringLiteral("ZipcodeManager");
        K.ManagerFields = {{ZipcodeField, TFieldType::ftString, 5, ZipText("Zipcode"), true},
                           {CityField, TFieldType::ftString, 25, ZipText("City"), true},
                           {StateField, TFieldType::ftString, 2, ZipText("State"), true}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

KV_DEFINE_CLASS(TZipcodeSvcClient, TZOLTROSvcClientDataModule)

TZipcodeSvcClient::TZipcodeSvcClient(TComponent *AOwner)
    : TZOLTROSvcClientDataModule(AOwner, QStringLiteral("ZipcodeSvc")) {}

TZipcodeSvcClient::~TZipcodeSvcClient() = default;

TInterfacePtr<IZipcodeSvc> TZipcodeSvcClient::ZipcodeSvc() const {
    return TZOLTROSvcClientDataModule::Svc<IZipcodeSvc>();
}

KV_DEFINE_CLASS(TfrmZipcodeEditor, TfrmKelvaRecordKindEditor)

TfrmZipcodeEditor::TfrmZipcodeEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, ZipcodeRecordKind()) {
    edtZipcode = EditOf(ZipcodeField);
    edtCity = EditOf(CityField);
    edtState = EditOf(StateField);
    // Codes and states are kept in upper case, as typed.
    for (TDBEdit *Edit : {edtZipcode, edtState})
        if (Edit)
            QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString &Text) {
                // Text already in upper case is left alone, since setText would needlessly move
                // the caret and drop the undo history. The setText below does not emit textEdited,
                // so this handler does not call itself.
                if (Text == Text.toUpper())
                    return;
                // setText puts the caret at the end, so its place is saved first. Typing "n"
                // before the "Y" of "Y" gives "nY" with the caret at 1; it becomes "NY", still at
                // 1.
                const int Caret = Edit->cursorPosition();
                Edit->setText(Text.toUpper());
                Edit->setCursorPosition(Caret);
            });
}

TfrmZipcodeEditor::~TfrmZipcodeEditor() = default;

void TfrmZipcodeEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                               bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, ZipcodeRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmZipcodeEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    TZipcodeSvcClient Client;
    Client.ZipcodeSvc()->Delete(PKValue);
}

bool TfrmZipcodeEditor::Add(const QString &NewZipcode, QWidget *AParentForm) {
    // Handed over through the field because NewRecord takes no argument; it must be set before the
    // base's Add starts the new record.
    FNewZipcode = NewZipcode;
    return TfrmKelvaRecordKindEditor::Add(AParentForm);
}

void TfrmZipcodeEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    if (FNewZipcode.isEmpty()) {
        // The user types the key: the base's generated text is no zip code.
        tblMain->FieldByName(ZipcodeField)->Clear();
        return;
    }
    tblMain->FieldByName(ZipcodeField)->SetAsString(FNewZipcode);
    // Used once: without this, a later new record in the same editor would start with the previous
    // code instead of an empty key.
    FNewZipcode.clear();
    if (edtCity)
        SetActiveControl(edtCity);
}

TLookUpZipcodeDialogs &LookUpZipcodeDialogs() {
    // Returned by non-const reference, so a caller can replace either step, for example to answer
    // without showing a window. The order matters: first the question (AskToAdd), then the entry
    // (AddZipcode), which returns whether the record was saved.
    static TLookUpZipcodeDialogs Dialogs{
        [](QWidget *, const QString &Zipcode) {
            return KelMsgBox(
                       ZipText("Question"), ZipText("Question"),
                       ZipText("%1 is not in the zipcode database.  Would you like to enter it "
                               "now?")
                           .arg(Zipcode),
                       ZipText("Explanation"),
                       ZipText("If you answer yes, the system will store this zipcode and allow "
                               "you to enter the city and state.  After that, anytime this "
                               "zipcode is entered in a zipcode field, the city and state will "
                               "automatically be filled in. "),
                       TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo, 0, 0,
                       false) == TZOLTMessageBoxResult::frYes;
        },
        [](QWidget *ParentForm, const QString &Zipcode) {
            // A QPointer, because the editor may be destroyed while it is open; the pointer is
            // then null and deleting it does nothing. Otherwise both ways out, normal and by
            // exception, delete the editor here.
            QPointer<TfrmZipcodeEditor> Editor =
                TfrmZOLTForm::CreateAppModal<TfrmZipcodeEditor>(&Application());
            bool Saved = false;
            try {
                Saved = Editor->Add(Zipcode, ParentForm);
            } catch (...) {
                delete Editor.data();
                throw;
            }
            delete Editor.data();
            return Saved;
        }};
    return Dialogs;
}

bool LookUpZipcode(QWidget *ParentForm, const QString &Zipcode, bool PromptToAdd, QString &City,
                   QString &State) {
    // Accepts five characters or nine without a hyphen; "12345-6789" has ten and is refused. Five
    // blanks, an empty mask, are refused too. On this early return City and State keep what the
    // caller had in them.
    if ((Zipcode.size() != 5 && Zipcode.size() != 9) || Zipcode == QStringLiteral("     "))
        return false;
    // Nine characters are reduced to the base code: "123456789" is looked up, and offered for
    // adding, as "12345".
    const QString Code = Zipcode.left(5);
    TZipcodeSvcClient Client;
    for (;;) {
        // Cleared before each attempt, so a failed lookup returns empty texts and not those of an
        // earlier code.
        City.clear();
        State.clear();
        if (Client.ZipcodeSvc()->GetZipcode(Code, City, State))
            return true;
        // Declining the question or leaving the editor unsaved ends the search. After a save the
        // loop asks the service again, which brings back the city and state just entered. If the
        // user saved a different code in the editor, Code is still unknown and the question
        // returns.
        if (!PromptToAdd || !LookUpZipcodeDialogs().AskToAdd(ParentForm, Code) ||
            !LookUpZipcodeDialogs().AddZipcode(ParentForm, Code))
            return false;
    }
}

namespace {

const TKelvaRecordKindRegistrar ZipcodeRegistrar(ZipcodeRecordKind());
const TZOLTEditorRegistrar ZipcodeEditorRegistrar(QStringLiteral("Zipcodes"),
                                                  EditorClassOf<TfrmZipcodeEditor>());

// Registered with the editor: the address editors read them too.
class TZipcodeConfigItems : public TZOLTInterfacedObject,
                            public IZOLTPlugInItemIntf,
                            public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)
public:
    void Execute(const QString &) override {
        // Without globals, a login or an "Application" list there is nowhere to add the items, and
        // the call quietly does nothing.
        TZOLTGlobals *Globals = ZOLTGlobals();
        if (!Globals || !Globals->Login)
            return;
        TZOLTDataList *Application =
            Globals->Login->ConfigList().FindByConfigName(QStringLiteral("Application"));
        if (!Application)
            return;
        Application->AddConfigItem(AddressConfigItems().DoNotRequireState, false);
        Application->AddConfigItem(AddressConfigItems().AllowNonNumericZipcode, false);
    }
};

const TZOLTPlugInRegistrar ZipcodeEditorItems([] {
    auto Config = std::make_unique<TZOLTPlugInItem>();
    Config->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::ConfigItems);
    Config->Index = QStringLiteral("3C5E1D0A9B7F4E2A8D6C4B2A0E8F6D4C");
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Config), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZipcodeConfigItems>());
    });
});

} // namespace

TpopZipcode::TpopZipcode(QWidget *ParentForm, TField *ParentField)
    : QObject(ParentForm)
    , FParentForm(ParentForm)
    , FParentField(ParentField)
    , FMenu(std::make_unique<QMenu>()) {
    itmPowerSearch = FMenu->addAction(ZipText("&PowerSearch for Zipcode"));
    FMenu->setDefaultAction(itmPowerSearch);
    FMenu->addSeparator();
    itmAdd = FMenu->addAction(ZipText("&Add a new zipcode"));
    FMenu->addSeparator();
    itmEdit = FMenu->addAction(ZipText("&Edit current zipcode"));
    // The field's value can change between two openings of the menu, so the edit item is brought
    // up to date each time just before it shows.
    connect(FMenu.get(), &QMenu::aboutToShow, this, [this] { Guarded([&] { UpdateItems(); }); });
    connect(itmAdd, &QAction::triggered, this, [this] {
        // Opened as an MDI form, unlike the application-modal editor of the lookup, which has to
        // wait for the result.
        Guarded(
            [&] { TfrmZOLTForm::CreateMDI<TfrmZipcodeEditor>(&Application())->Add(FParentForm); });
    });
    connect(itmEdit, &QAction::triggered, this, [this] {
        Guarded([&] {
            if (FParentField && !FParentField->IsNull())
                TfrmZOLTForm::CreateMDI<TfrmZipcodeEditor>(&Application())
                    ->EditByPrimaryKey(FParentField->AsString(), FParentForm);
        });
    });
    UpdateItems();
}

TpopZipcode::~TpopZipcode() = default;

std::unique_ptr<TpopZipcode> TpopZipcode::CreateZipcodePopup(QWidget *ParentForm,
                                                             TField *ParentField) {
    return std::make_unique<TpopZipcode>(ParentForm, ParentField);
}

void TpopZipcode::UpdateItems() {
    // Tested from left to right: the value is read only once the field is known to belong to an
    // open dataset.
    itmEdit->setEnabled(FParentField && FParentField->DataSet() &&
                        FParentField->DataSet()->Active() && !FParentField->IsNull());
}

void BindZipcodeFields(QWidget *ParentForm, TDataSet *Data, const QString &ZipField,
                       const QString &CityField, const QString &StateField) {
    // The handler may run long after this call, so the form is held by a QPointer, which turns
    // null when the form is destroyed.
    QPointer<QWidget> Form(ParentForm);
    // The zip field is made anew at each open: bind the one just made.
    Data->AfterOpen = [Form, ZipField, CityField, StateField](TDataSet *Opened) {
        KelvaAddressBook::BindZipcode(Form.data(), *Opened, ZipField, CityField, StateField);
    };
}
