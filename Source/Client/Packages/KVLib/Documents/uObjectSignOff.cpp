/*
 * Asks for confirmation and then marks a stored object as signed for good. ObjectSignOff makes the
 * dialog, SignOff checks the permission and the present status before showing it, and the OK
 * button runs SaveSignOff. That method changes the status, writes the tracking row and calls the
 * optional Finish callback in one transaction, and announces the change only after the commit. The
 * object ID and the callback are kept in fields from SignOff on, because the button handler takes
 * no arguments of its own.
 */
#include "uObjectSignOff.h"

#include "uObjectIncludeShared.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissionBits.h"
#include "uZOLTPermissions.h"

#include "ZOLT.DB.Lib.h"

#include "KelButton.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

KV_DEFINE_CLASS(TfrmObjectSignOff, TfrmZOLTForm)

namespace {

QString SignText(const char *Source) {
    return QCoreApplication::translate("uObjectSignOff", Source);
}

const QString SignedStatus = QStringLiteral("S");
// Serves both as the message shown and as the text looked for in the server's error. It has to
// agree with the server's wording, or SaveSignOff no longer recognises that refusal.
const QString AlreadySigned = QStringLiteral("This object has already been signed.");

void SignMessage(const QString &Title, const QString &Message) {
    KelMsgBox(Title, Title, Message, QString(), QString(), TZOLTMessageBoxKind::fkError,
              TZOLTMessageBoxButtons::fbOk, 0, 0, false);
}

bool MaySign() {
    return ZOLTHoldsPermissionBits(QLatin1String(SignObjectsPermission),
                                   TZOLTPermissionBits::Execute);
}

} // namespace

TfrmObjectSignOff::TfrmObjectSignOff(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetCaption(SignText("Object Sign Off"));
    resize(420, 170);
    imgWarning = new QLabel(this);
    imgWarning->setGeometry(12, 12, 32, 32);
    imgWarning->setPixmap(QPixmap::fromImage(ZOLTResImage(QStringLiteral("ZOLTBalloonWarning"))));
    lblWarning = new QLabel(SignText("WARNING!"), this);
    lblWarning->setGeometry(56, 12, 340, 20);
    lblText = new QLabel(SignText("You are about to permanently sign this item.  Once the item has "
                                  "been signed, it CANNOT be modified."),
                         this);
    lblText->setWordWrap(true);
    lblText->setGeometry(56, 36, 350, 48);
    lblPassword = new QLabel(SignText("Enter Password"), this);
    lblPassword->setGeometry(56, 92, 120, 20);
    lblPassword->hide();
    edtPassword = new QLineEdit(this);
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setGeometry(180, 90, 180, 22);
    edtPassword->hide();
    bbnOk = new TKelButton(this);
    bbnOk->SetName(QStringLiteral("bbnOk"));
    bbnOk->SetParent(this);
    bbnOk->SetCaption(SignText("OK"));
    bbnOk->SetBounds(220, 130, 85, 25);
    // The dialog closes with mrOk only if SaveSignOff returns. When it throws, the modal result is
    // not set here.
    bbnOk->OnClick = [this](TObject *) {
        SaveSignOff();
        SetModalResult(mrOk);
    };
    bbnCancel = new TKelButton(this);
    bbnCancel->SetName(QStringLiteral("bbnCancel"));
    bbnCancel->SetParent(this);
    bbnCancel->SetCaption(SignText("Cancel"));
    bbnCancel->SetBounds(315, 130, 85, 25);
    bbnCancel->OnClick = [this](TObject *) { SetModalResult(mrCancel); };
}

TfrmObjectSignOff::~TfrmObjectSignOff() = default;

// Both refusals show a message and leave through Abort, which raises an exception, so the
// deleteLater at the end of ObjectSignOff is not reached. That is why each one schedules the
// deletion itself first.
TModalResult TfrmObjectSignOff::SignOff(const QString &ObjectID, QWidget *ParentForm,
                                        ISignOffFinish *Finish) {
    FObjectID = ObjectID;
    FFinish = Finish;
    // Signing is registered as an action: its execute right, not the view one, decides.
    if (!MaySign()) {
        SignMessage(SignText("Error"), SignText("You do not have permission to do this task."));
        deleteLater();
        Abort();
    }
    TZOLTAbstractQuery Status;
    Status.SQL()->SetText(QStringLiteral("SELECT ObjectStatus FROM Obj WHERE ObjectID = :ObjectID"));
    Status.ParamByName(QStringLiteral("ObjectID"))->SetAsString(ObjectID);
    Status.Open();
    // An object that is not found passes this test; SaveSignOff raises the error for it. The check
    // spares the user a pointless confirmation, but another user may still sign while the dialog
    // is open, and SaveSignOff handles that case.
    if (!Status.Eof() && Status.Fields()[0]->AsString() == SignedStatus) {
        SignMessage(SignText("Problem"), SignText(AlreadySigned.toUtf8().constData()));
        deleteLater();
        Abort();
    }
    Status.Close();
    if (ParentForm)
        move(ParentForm->geometry().center() - rect().center());
    return ShowModal();
}

void TfrmObjectSignOff::SaveSignOff() {
    // Declared outside the try block because the folder is still needed for the message after the
    // commit.
    QString FolderID;
    QString ObjManID;
    try {
        TZOLTTransaction Transaction;
        TZOLTAbstractQuery Object;
        Object.SQL()->SetText(QStringLiteral("SELECT ObjectFolderID, ObjManID FROM Obj WHERE "
                                             "ObjectID = :ObjectID"));
        Object.ParamByName(QStringLiteral("ObjectID"))->SetAsString(FObjectID);
        Object.Open();
        if (Object.Eof())
            throw Exception(QStringLiteral("TfrmObjectSignOff: Could not find object!"));
        FolderID = Object.Fields()[0]->AsString();
        ObjManID = Object.Fields()[1]->AsString();
        Object.Close();
        // The server refuses the change of an object that is signed already, so a second
        // signer's whole transaction fails, tracking row included.
        TZOLTAbstractQuery Sign;
        Sign.SQL()->SetText(QStringLiteral("UPDATE Obj SET ObjectStatus = 'S' WHERE ObjectID = "
                                           ":ObjectID"));
        Sign.ParamByName(QStringLiteral("ObjectID"))->SetAsString(FObjectID);
        Sign.ExecSQL();
        TZOLTAbstractQuery Track;
        Track.SQL()->SetText(QStringLiteral(
            "INSERT INTO ObjTk (OBJECTTRACKID, OBJECTTRACKDATE, OBJMANID, USERID, ACTIONTAKEN) "
            "VALUES (:OBJECTTRACKID, :OBJECTTRACKDATE, :OBJMANID, :USERID, 'S')"));
        Track.ParamByName(QStringLiteral("OBJECTTRACKID"))->SetAsString(ZOLTEditorNewStringID());
        Track.ParamByName(QStringLiteral("OBJECTTRACKDATE"))->SetAsDateTime(Now());
        Track.ParamByName(QStringLiteral("OBJMANID"))->SetAsString(ObjManID);
        TZOLTGlobals *Globals = ZOLTGlobals();
        // Without a login the tracking row is written with user 0.
        Track.ParamByName(QStringLiteral("USERID"))
            ->SetAsInteger(Globals && Globals->Login ? Globals->Login->UserID : 0);
        Track.ExecSQL();
        // The callback runs before Commit, so an exception from it keeps the signature from being
        // committed. It must not assume that the signing is already final.
        if (FFinish)
            FFinish->SignOffFinish(FObjectID, ObjManID);
        Transaction.Commit();
    } catch (const Exception &E) {
        // Searches for the untranslated constant anywhere in the message, so text the server puts
        // around it does no harm; only the display is translated. This case ends in a message and
        // Abort, while other errors go on to the caller unchanged.
        if (E.Message().contains(AlreadySigned)) {
            SignMessage(SignText("Problem"), SignText(AlreadySigned.toUtf8().constData()));
            Abort();
        }
        throw;
    }
    // Sent after the commit, so a receiver that reads the object again finds it signed. The
    // parameters are addresses of local variables, valid only until this method returns; a
    // receiver must copy the IDs and not keep the pointers.
    TGUIDNotifier Folder;
    Folder.ID = FolderID;
    TGUIDNotifier Object;
    Object.ID = FObjectID;
    AppMessage(this, QString(), 60011, reinterpret_cast<TZOLTMessageParam>(&Folder),
               reinterpret_cast<TZOLTMessageParam>(&Object));
}

// OwnerForm only positions the dialog, which belongs to the application object. Deletion is
// deferred with deleteLater, so events still being handled for the dialog can finish first.
TModalResult ObjectSignOff(const QString &ObjectID, QWidget *OwnerForm, ISignOffFinish *Finish) {
    auto *Dialog = new TfrmObjectSignOff(&Application());
    Dialog->setWindowModality(Qt::ApplicationModal);
    const TModalResult Result = Dialog->SignOff(ObjectID, OwnerForm, Finish);
    Dialog->deleteLater();
    return Result;
}
