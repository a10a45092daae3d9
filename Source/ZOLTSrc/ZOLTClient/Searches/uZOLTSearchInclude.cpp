/*
 * Supplies search forms with shared texts, a permission check and the steps that lead from a query
 * to the chosen keys. RunQuery refills the result dataset, HandOverRows walks the chosen bookmarks
 * and passes their keys to a callback, and FinishByShowStyle then closes the form or leaves it
 * open. ZOLTSearchLib keeps no state, so the caller passes in its own form, dataset, query or
 * label each time.
 */
#include "uZOLTSearchInclude.h"

#include "uZOLTForm.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTPermissionsInclude.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>

namespace {

// The context name is part of the key by which translations are found, so renaming it would lose
// them; where no translation is found, the source text comes back.
QString SearchText(const char *Text) {
    return QCoreApplication::translate("uZOLTSearchInclude", Text);
}

class TSearchSelectForwarder : public TZOLTInterfacedObject, public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTSearchSelectResult)

public:
    TSearchSelectForwarder(QObject *Owner, IZOLTSearchSelectResult *Target)
        : FOwner(Owner)
        , FTarget(Target) {}
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override {
        // QPointer turns null when the owner is destroyed, so a late choice is dropped here and
        // Cancel keeps the value the caller gave it.
        if (FOwner)
            FTarget->ZOLTSearchSelectResult(SearchForm, ID, Done, Cancel);
    }

private:
    QPointer<QObject> FOwner;
    // Not owned: Target must live at least as long as Owner, since only Owner's life is watched.
    IZOLTSearchSelectResult *FTarget;
};

} // namespace

TInterfacePtr<IZOLTSearchSelectResult> NewSearchSelectForwarder(QObject *Owner,
                                                                IZOLTSearchSelectResult *Target) {
    return TInterfacePtr<IZOLTSearchSelectResult>(
        NewInterfaced<TSearchSelectForwarder>(Owner, Target));
}

QString ZOLTSearchLib::ManageInstructions() {
    return SearchText("Enter the search critera on the left side of this form.  When complete "
                      "click the \"Search\" button (the magnifing glass).  To see a complete list "
                      "of all records, click the \"Show All\" button.");
}

QString ZOLTSearchLib::SelectInstructions() {
    // A text of its own, which happens to read the same.
    return SearchText("Enter the search critera on the left side of this form.  When complete "
                      "click the \"Search\" button (the magnifing glass).  To see a complete list "
                      "of all records, click the \"Show All\" button.");
}

QString ZOLTSearchLib::NoMatchesText() {
    return SearchText("Your search returned no matching records.  Clear some of the fields to "
                      "make the search wider.  To start over, click the Clear button (the "
                      "eraser).");
}

QString ZOLTSearchLib::AddHint(const QString &RecordName) {
    return SearchText("Add a new %1").arg(RecordName);
}

QString ZOLTSearchLib::EditHint(const QString &RecordName) {
    return SearchText("Edit the currently selected %1").arg(RecordName);
}

QString ZOLTSearchLib::DeleteHint(const QString &RecordName) {
    return SearchText("Delete the currently selected %1").arg(RecordName);
}

QString ZOLTSearchLib::SelectHint(const QString &RecordName) {
    return SearchText("Select the currently highlighted %1").arg(RecordName);
}

QString ZOLTSearchLib::SearchHint() {
    return SearchText("Search according to parameters");
}

QString ZOLTSearchLib::ClearHint() {
    return SearchText("Clear search parameters to start a new search");
}

QString ZOLTSearchLib::ShowAllHint() {
    return SearchText("Show all records");
}

QString ZOLTSearchLib::CloseHint() {
    return SearchText("Close this window");
}

// Null gives an empty text whatever Inverted says. Text is trimmed and compared without regard to
// case, so " t " counts as true, and text other than T, True or 1 counts as false. Example: "F"
// with Inverted set gives Value false, which differs from true, so the result is "Yes".
QString ZOLTSearchLib::BoolText(TField *Field, bool Inverted) {
    if (Field->IsNull())
        return QString();
    bool Value;
    if (Field->DataType() == TFieldType::ftBoolean) {
        Value = Field->Value().AsBoolean();
    } else {
        const QString Text = Field->AsString().trimmed();
        Value = Text.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ||
                Text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                Text == QLatin1String("1");
    }
    return Value != Inverted ? SearchText("Yes") : SearchText("No");
}

// StayOpen matters only to an MDI window; a normal or simulated-modal one closes even when it is
// true.
void ZOLTSearchLib::FinishByShowStyle(TfrmZOLTForm *Form, bool StayOpen) {
    switch (Form->FormShowStyle) {
    case TZOLTFormShowStyle::fssNormal:
    case TZOLTFormShowStyle::fssSimModal:
        Form->Close();
        break;
    case TZOLTFormShowStyle::fssAppModal:
        Form->ZOLTFormClose(mrOk);
        break;
    case TZOLTFormShowStyle::fssMDI:
        if (!StayOpen)
            Form->Close();
        break;
    case TZOLTFormShowStyle::fssEmbedded:
        break;
    }
}

void ZOLTSearchLib::ShowInstructions(QLabel *Label, const QString &Instructions, bool NoMatches) {
    Label->setText(NoMatches ? NoMatchesText() : Instructions);
    QFont Font = Label->font();
    // Bold is set both ways, so instructions shown after an empty search return to normal weight.
    Font.setBold(NoMatches);
    Label->setFont(Font);
}

bool ZOLTSearchLib::MayView(TfrmZOLTForm *Form, const QString &KeyField,
                            const QString &PermissionKey) {
    // Checked before the permission, so a form without a key field raises for every user and not
    // just for those who hold the right.
    if (KeyField.isEmpty())
        throw Exception(FormClassName(Form) + QStringLiteral(": Keyfield not defined!"));
    return ZOLTCheckPermission(FormClassName(Form), PermissionKey, TZOLTPermissionFlag::perView,
                               false);
}

void ZOLTSearchLib::RunQuery(TClientDataSet &Results, TZOLTAbstractQuery &Query,
                             const TStrings &SQL, const std::function<void()> &FillParams) {
    Results.Close();
    // The index is dropped while the results are closed, so a sort order chosen for the last
    // search does not carry over to the new rows.
    Results.SetIndexName(QString());
    Query.Close();
    Query.SetSQL(SQL);
    // Runs after SetSQL and before Open, so the values go to the new statement and are in place
    // when the rows are read.
    FillParams();
    Results.Open();
}

void ZOLTSearchLib::HandOverRows(TDataSet &Data, const std::vector<TBookmark> &Rows,
                                 const QString &KeyField, const TZOLTSearchSelectResult &Receive,
                                 TZOLTSearchCancel &Cancel) {
    const TBookmark Back = Data.GetBookmark();
    // Restoring in a destructor also covers an exception thrown by Receive. Receive may have
    // closed the dataset or removed the row, hence the checks before going back.
    struct TRestore {
        TDataSet &Data;
        const TBookmark &Back;
        ~TRestore() {
            if (!Back.isEmpty() && Data.Active() && Data.BookmarkValid(Back))
                Data.GotoBookmark(Back);
        }
    } Restore{Data, Back};
    for (size_t i = 0; i < Rows.size(); ++i) {
        Data.GotoBookmark(Rows[i]);
        // With three rows, Done is true only at i = 2; if Receive cancels at the second row, no
        // call ever gets Done. Empty Rows means no call at all. Cancel is not reset here, so it
        // must arrive as scNoCancel for the walk to pass the first row.
        Receive(Data.FieldByName(KeyField)->Value(), i + 1 == Rows.size(), Cancel);
        if (Cancel != TZOLTSearchCancel::scNoCancel)
            break;
    }
}

// Without a QGuiApplication, as in a console program, FSet stays false and neither end touches the
// cursor.
TZOLTSearchWaitCursor::TZOLTSearchWaitCursor()
    : FSet(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr) {
    if (FSet)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

// Override cursors stack, so each set needs one restore; nested instances keep the hour-glass
// until the outermost goes.
TZOLTSearchWaitCursor::~TZOLTSearchWaitCursor() {
    if (FSet)
        QGuiApplication::restoreOverrideCursor();
}
