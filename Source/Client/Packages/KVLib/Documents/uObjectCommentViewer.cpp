/*
 * Copies the tracking rows of one stored object into an in-memory dataset and shows them twice: as
 * a grid with the focused row's comment beneath it, and as one running plain text. The window
 * makes or obtains the sub-form, places it with Init and calls LoadComments, which reads the ObjTk
 * rows, looks up the user names and refreshes both pages. After that the data source's change
 * event drives ShowCurrent, while the running text is rebuilt only by another load. Print works on
 * the running text, so before the first load it has nothing to print.
 */
#include "uObjectCommentViewer.h"

#include "uObjectIncludeShared.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTLib.h"
#include "uZOLTSearchInclude.h"

#include "KelButton.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RichText/RVRtf.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmObjectCommentViewerSubForm, TfrmZOLTForm)
KV_DEFINE_CLASS(TfrmObjectCommentViewer, TfrmZOLTForm)

namespace {

QString ViewerText(const char *Source) {
    return QCoreApplication::translate("uObjectCommentViewer", Source);
}

// Shared by the grid column and the continuous text, so both write a date alike: 4 March 2021
// becomes "03/04/2021", and a null date becomes an empty string.
QString CommentDate(const TField *Field) {
    return Field->IsNull() ? QString()
                           : DateTimeToQDateTime(Field->AsDateTime()).toString(
                                 QStringLiteral("MM/dd/yyyy"));
}

// A comment's readable text: rich text read as such, anything else as it is.
QString CommentText(const QString &Stored) {
    const QByteArray Bytes = Stored.toUtf8();
    return IsRTF(Bytes) ? RTFToPlainText(Bytes) : Stored;
}

// Rich text is loaded into the viewer's own document and so keeps its formatting. Other text goes
// through setPlainText, since setText would guess the format and could take a comment with tags in
// it for HTML.
void ShowComment(QTextBrowser &Viewer, const QString &Stored) {
    const QByteArray Bytes = Stored.toUtf8();
    if (IsRTF(Bytes)) {
        TRVStyle Style;
        LoadRTF(*Viewer.document(), Style, Bytes);
    } else {
        Viewer.setPlainText(Stored);
    }
}

} // namespace

TfrmObjectCommentViewerSubForm::TfrmObjectCommentViewerSubForm(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    auto *Layout = new QVBoxLayout(this);
    barMain = new QToolBar(this);
    itmPrint = barMain->addAction(ViewerText("Print"));
    connect(itmPrint, &QAction::triggered, this, [this] { Guarded([&] { Print(); }); });
    Layout->addWidget(barMain);
    pgcMain = new QTabWidget(this);
    tabItemized = new QWidget(pgcMain);
    pgcMain->addTab(tabItemized, ViewerText("Itemized"));
    tabContinuous = new QWidget(pgcMain);
    pgcMain->addTab(tabContinuous, ViewerText("Continuous"));
    Layout->addWidget(pgcMain);

    memComments = new TClientDataSet(this);
    for (const char *Field : {"OBJECTTRACKID", "OBJMANID"})
        memComments->AddField(QLatin1String(Field), TFieldType::ftString, 32);
    memComments->AddField(QStringLiteral("OBJECTTRACKDATE"), TFieldType::ftDateTime);
    memComments->AddField(QStringLiteral("USERID"), TFieldType::ftInteger);
    memComments->AddField(QStringLiteral("TOUSERID"), TFieldType::ftInteger);
    memComments->AddField(QStringLiteral("OBJECTCOMMENTS"), TFieldType::ftMemo);
    memComments->AddField(QStringLiteral("ACTIONTAKEN"), TFieldType::ftString, 1);
    memComments->AddField(QStringLiteral("USERNAME"), TFieldType::ftString, 30);
    memComments->AddField(QStringLiteral("TOUSERNAME"), TFieldType::ftString, 30);
    memComments->AddField(QStringLiteral("ACTIONTAKENNAME"), TFieldType::ftString, 15);
    // Changes only the text shown for the date; the field still holds the full date and time.
    memComments->FieldByName(QStringLiteral("OBJECTTRACKDATE"))->OnGetText =
        [](TField *Sender, QString &Text, bool) { Text = CommentDate(Sender); };
    memComments->CreateDataSet();
    dsrComments = new TDataSource(this);
    dsrComments->SetDataSet(memComments);
    dsrComments->OnDataChange = [this](TObject *, TField *) { ShowCurrent(); };

    auto *Itemized = new QVBoxLayout(tabItemized);
    grdComments = new TdxDBGrid(this);
    grdComments->setParent(tabItemized);
    grdComments->SetDataSource(dsrComments);
    TDBGridColumn *Date = grdComments->CreateColumn(QStringLiteral("OBJECTTRACKDATE"));
    Date->SetCaption(ViewerText("Date"));
    Date->SetSortOrder(TDBGridSortOrder::gsoDescending);
    grdComments->CreateColumn(QStringLiteral("USERNAME"))->SetCaption(ViewerText("From User"));
    grdComments->CreateColumn(QStringLiteral("TOUSERNAME"))->SetCaption(ViewerText("To User"));
    grdComments->CreateColumn(QStringLiteral("ACTIONTAKENNAME"))->SetCaption(ViewerText("Action"));
    Itemized->addWidget(grdComments);
    rvwItemized = new QTextBrowser(tabItemized);
    Itemized->addWidget(rvwItemized);
    auto *Continuous = new QVBoxLayout(tabContinuous);
    rvwContinuous = new QTextBrowser(tabContinuous);
    Continuous->addWidget(rvwContinuous);
}

TfrmObjectCommentViewerSubForm::~TfrmObjectCommentViewerSubForm() = default;

void TfrmObjectCommentViewerSubForm::Init(QWidget *Parent) {
    // Qt::Widget clears the window flags, so the form becomes a child inside Parent instead of a
    // window of its own. Changing the parent also hides a widget, which is why show() has to
    // follow.
    setParent(Parent, Qt::Widget);
    if (Parent) {
        if (!Parent->layout())
            new QVBoxLayout(Parent);
        Parent->layout()->addWidget(this);
    }
    show();
}

// The copied rows get their captions here, once per load: names come from a second query, action
// captions from GetActionTakenName. FTitle has to be set before ShowContinuous runs at the end,
// because the title heads that text.
void TfrmObjectCommentViewerSubForm::LoadComments(const QString &ObjManID, const QString &Title) {
    FTitle = Title;
    const TZOLTSearchWaitCursor Wait;
    memComments->EmptyDataSet();
    TZOLTAbstractQuery Rows;
    Rows.SQL()->SetText(QStringLiteral("SELECT * FROM ObjTk\nWHERE ObjManID = :ObjManID\nORDER BY "
                                       "ObjectTrackDate"));
    Rows.ParamByName(QStringLiteral("ObjManID"))->SetAsString(ObjManID);
    TZOLTAbstractQuery User;
    User.SQL()->SetText(QStringLiteral("SELECT UserName, FirstName, MiddleName, LastName FROM "
                                       "Users\nWHERE UserID = :UserID"));
    // The user's name, or nothing for a user who no longer exists.
    auto UserName = [&User](const TField *UserID, bool &Found) {
        // Found tells a missing user from one whose name is empty, which the returned string alone
        // could not. It is reset on each call because both lookups of a row share one variable.
        Found = false;
        if (UserID->IsNull())
            return QString();
        // The one query object serves every lookup, so the previous result is closed before the
        // parameter changes.
        User.Close();
        User.ParamByName(QStringLiteral("UserID"))->SetAsInteger(UserID->AsInteger());
        User.Open();
        if (User.Eof())
            return QString();
        Found = true;
        return ZOLTLib::BuildPrettyName(User.FieldByName(QStringLiteral("FirstName"))->AsString(),
                                        User.FieldByName(QStringLiteral("MiddleName"))->AsString(),
                                        User.FieldByName(QStringLiteral("LastName"))->AsString());
    };
    for (Rows.Open(); !Rows.Eof(); Rows.Next()) {
        memComments->Append();
        for (const char *Field : {"OBJECTTRACKID", "OBJMANID", "OBJECTTRACKDATE", "USERID",
                                  "TOUSERID", "OBJECTCOMMENTS", "ACTIONTAKEN"})
            if (TField *Source = Rows.FindField(QLatin1String(Field)))
                memComments->FieldByName(QLatin1String(Field))->SetValue(Source->Value());
        bool Found = false;
        // The lookups read the IDs from the copied row, so they must come after the copying loop
        // and before Post.
        const QString From = UserName(memComments->FieldByName(QStringLiteral("USERID")), Found);
        if (Found) {
            memComments->FieldByName(QStringLiteral("ACTIONTAKENNAME"))
                ->SetAsString(GetActionTakenName(
                    memComments->FieldByName(QStringLiteral("ACTIONTAKEN"))->AsString()));
            memComments->FieldByName(QStringLiteral("USERNAME"))->SetAsString(From);
        }
        const QString To = UserName(memComments->FieldByName(QStringLiteral("TOUSERID")), Found);
        if (Found)
            memComments->FieldByName(QStringLiteral("TOUSERNAME"))->SetAsString(To);
        memComments->Post();
    }
    const bool Any = !memComments->IsEmpty();
    grdComments->setVisible(Any);
    rvwItemized->setVisible(Any);
    if (Any)
        memComments->First();
    // Called outright, so that a load without rows also clears the comment left from the previous
    // object.
    ShowCurrent();
    ShowContinuous();
}

// Reached from the change event as well as from LoadComments, so a closed or empty dataset must be
// accepted: the pane is cleared and no field is read.
void TfrmObjectCommentViewerSubForm::ShowCurrent() {
    if (!memComments->Active() || memComments->IsEmpty()) {
        rvwItemized->clear();
        return;
    }
    ShowComment(*rvwItemized, memComments->FieldByName(QStringLiteral("OBJECTCOMMENTS"))->AsString());
}

// Walks the shared dataset itself, so the method moves the cursor although it is const; the
// bookmark brings the focused row back afterwards. Empty parts keep their separators: a row of 4
// March 2021 without user and action names gives "03/04/2021 -  - ".
QString TfrmObjectCommentViewerSubForm::ContinuousText() const {
    QStringList Lines{FTitle, QString()};
    const TBookmark Mark = memComments->GetBookmark();
    for (memComments->First(); !memComments->Eof(); memComments->Next()) {
        Lines << QStringList{CommentDate(memComments->FieldByName(QStringLiteral("OBJECTTRACKDATE"))),
                             memComments->FieldByName(QStringLiteral("USERNAME"))->AsString(),
                             memComments->FieldByName(QStringLiteral("ACTIONTAKENNAME"))->AsString()}
                     .join(QStringLiteral(" - "));
        // Rich text is reduced to its words here, because ShowContinuous sets the whole result as
        // plain text and would otherwise show the markup.
        Lines << CommentText(memComments->FieldByName(QStringLiteral("OBJECTCOMMENTS"))->AsString());
        Lines << QString();
    }
    // An empty dataset has no row to return to.
    if (!memComments->IsEmpty())
        memComments->GotoBookmark(Mark);
    return Lines.join(QLatin1Char('\n'));
}

void TfrmObjectCommentViewerSubForm::ShowContinuous() {
    rvwContinuous->setPlainText(ContinuousText());
}

// Prints the continuous page whichever tab is in front.
void TfrmObjectCommentViewerSubForm::Print() {
    QTextDocument *Document = rvwContinuous->document();
    if (Document->isEmpty())
        return;
    QPrinter Printer;
    Printer.setDocName(ViewerText("Comments"));
    QPrintDialog Dialog(&Printer, this);
    // The upper limit is held at 1 or more, so the page range offered never ends before it begins.
    Dialog.setMinMax(1, qMax(1, Document->pageCount()));
    if (Dialog.exec() == QDialog::Accepted)
        Document->print(&Printer);
}

// -- the window

TfrmObjectCommentViewer::TfrmObjectCommentViewer(TComponent *AOwner)
    : TfrmZOLTForm(AOwner) {
    SetCaption(ViewerText("History / Comment Viewer"));
    resize(560, 460);
    // Init finds this layout on the window and adds the sub-form to it.
    new QVBoxLayout(this);
}

TfrmObjectCommentViewer::~TfrmObjectCommentViewer() = default;

TfrmObjectCommentViewerSubForm *TfrmObjectCommentViewer::NeedObjectCommentViewerSubForm() {
    return nullptr;
}

// The sub-form is filled before the modal show, so the window appears with its rows already in
// place. The title passed is empty, so the continuous text starts with two empty lines.
TModalResult TfrmObjectCommentViewer::Open(const QString &ObjManID, QWidget *ParentForm) {
    FSubForm = NeedObjectCommentViewerSubForm();
    if (!FSubForm)
        FSubForm = new TfrmObjectCommentViewerSubForm(this);
    FSubForm->Init(this);
    FSubForm->LoadComments(ObjManID, QString());
    // Puts the window's middle on the parent's middle: with a parent centred at (500, 400) and a
    // window of 560 by 460, whose own centre is (279, 229), the corner goes to (221, 171).
    if (ParentForm)
        move(ParentForm->geometry().center() - rect().center());
    return ShowModal();
}
