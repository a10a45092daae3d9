#pragma once

#include "uKelvaRecordKind.h"

#include "KVLibGlobal.h"
#include "uKelvaRecordKindEditor.h"
#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

#include <QString>

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class IZipcodeSvc;
class QAction;
class QMenu;
class QWidget;
class TDataSet;
class TField;
struct TKelvaRecordKind;

// The application settings the address editors share.
struct TAddressConfigItems {
    // A zip code (and an address) may be saved without a state.
    QString DoNotRequireState = QStringLiteral("DONOTREQUIRESTATE");
    // The address editors take zip codes that are not numeric.
    QString AllowNonNumericZipcode = QStringLiteral("ALLOWNONNUMERICZIPCODE");
};
KVLIB_EXPORT const TAddressConfigItems &AddressConfigItems();
// "State cannot be blank." unless "DONOTREQUIRESTATE" is on.
KVLIB_EXPORT TKelvaRecordKindRule StateRequiredRule(const QString &StateFieldName);

// "Zipcodes": the city and state of a five-digit zip code, typed by the user as the key.
KVLIB_EXPORT const TKelvaRecordKind &ZipcodeRecordKind();

// The client of the server's "ZipcodeSvc", made for one call and freed right after.
class KVLIB_EXPORT TZipcodeSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TZipcodeSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TZipcodeSvcClient(TComponent *AOwner = nullptr);
    ~TZipcodeSvcClient() override;

    TInterfacePtr<IZipcodeSvc> ZipcodeSvc() const;
};

class KVLIB_EXPORT TfrmZipcodeEditor final : public TfrmKelvaRecordKindEditor {
    Q_OBJECT
    KV_CLASS(TfrmZipcodeEditor, TfrmKelvaRecordKindEditor)

public:
    explicit TfrmZipcodeEditor(TComponent *AOwner);
    ~TfrmZipcodeEditor() override;

    static void Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue, bool Verify,
                       QWidget *AParentForm);
    // The server's Delete.
    static void DoDelete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue);

    using TfrmKelvaRecordKindEditor::Add;
    // Add mode with the zip code filled in; the city is typed next.
    bool Add(const QString &NewZipcode, QWidget *AParentForm);
    void NewRecord() override;

    TDBEdit *edtZipcode = nullptr;
    TDBEdit *edtCity = nullptr;
    TDBEdit *edtState = nullptr;

private:
    QString FNewZipcode;
};

// A new "Zipcode Manager" MDI window.
KVLIB_EXPORT void ManageZipcodesMDI(QWidget *ParentForm);

// The city and state of a zip code of 5 or 9 characters (not five blanks; its first five
// used); other codes answer false at once, City and State untouched. When the code is not
// stored and PromptToAdd is set the user is offered to store it; after a save it is looked
// up again.
KVLIB_EXPORT bool LookUpZipcode(QWidget *ParentForm, const QString &Zipcode, bool PromptToAdd,
                                QString &City, QString &State);

// A dataset's address as the address editors bind it, set each time the dataset opens: the
// practice's zip-code mask unless "ALLOWNONNUMERICZIPCODE", and a changed zip code fills city
// and state from LookUpZipcode (offering to add an unknown code) or empties both.
KVLIB_EXPORT void BindZipcodeFields(QWidget *ParentForm, TDataSet *Data, const QString &ZipField,
                                    const QString &CityField, const QString &StateField);

// The two questions LookUpZipcode puts to the user: whether to store the unknown code (true
// for Yes), and the application-modal editor adding it (true when saved). Tests replace them.
struct KVLIB_EXPORT TLookUpZipcodeDialogs {
    std::function<bool(QWidget *ParentForm, const QString &Zipcode)> AskToAdd;
    std::function<bool(QWidget *ParentForm, const QString &Zipcode)> AddZipcode;
};
KVLIB_EXPORT TLookUpZipcodeDialogs &LookUpZipcodeDialogs();

// The pop-up menu of an address editor's zip code field: "&PowerSearch for Zipcode" (the
// default, which opens nothing), "&Add a new zipcode" (a new editor in add mode, no code) and
// "&Edit current zipcode" (an editor of the field's code; only while the field holds one).
class KVLIB_EXPORT TpopZipcode : public QObject {
    Q_OBJECT

public:
    TpopZipcode(QWidget *ParentForm, TField *ParentField);
    ~TpopZipcode() override;
    static std::unique_ptr<TpopZipcode> CreateZipcodePopup(QWidget *ParentForm,
                                                           TField *ParentField);

    // The menu does it before it shows.
    void UpdateItems();

    QMenu *Menu() const { return FMenu.get(); }
    QAction *itmPowerSearch = nullptr;
    QAction *itmAdd = nullptr;
    QAction *itmEdit = nullptr;

private:
    QPointer<QWidget> FParentForm;
    TField *FParentField;
    std::unique_ptr<QMenu> FMenu;
};
