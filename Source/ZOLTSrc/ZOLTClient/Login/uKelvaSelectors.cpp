/*
 * Dresses the two selector windows with the same header and picture, and fills the database grid
 * from the login service. The base forms build the grids and handle the choice; the constructors
 * here only add panels around them. The free functions at the end pass the window's class to the
 * shared routines, which create it and run it. Listing databases needs a server connection, so a
 * connection has to be in place before the database window is opened.
 */
#include "uKelvaSelectors.h"

#include "uZOLTServiceList.h"

#include "KVSvrCore_Intf.h"

#include "DB/MemDataSet.h"
#include "RO/Exceptions.h"
#include "UI/DBGrid.h"
#include "UI/Graphics.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace {

// The colour of tool tips and information panels.
const QColor InfoBackground(255, 255, 225);

// A panel that takes its place by alignment, as the grid and the side bar do.
class TAlignedPanel : public QFrame, public TControl {
public:
    // The same object is handed to TControl as its widget, so one instance is both the Qt frame
    // and the control that takes part in alignment. QFrame gets no parent; the form is given to
    // TControl and SetParent.
    TAlignedPanel(TForm *AForm, TAlign AAlign, const QString &AName)
        : QFrame(nullptr)
        , TControl(AForm, this) {
        SetName(AName);
        SetParent(AForm);
        SetAlign(AAlign);
    }
};

// The information header on a rounded panel above the grid, and the picture panel at the left.
void AddHeaderAndPicture(TfrmZOLTChoice *Form, const QString &Text, QFrame *&Header, QLabel *&Label,
                         QLabel *&Picture) {
    // The width of 56 is the 32 pixel picture with 12 pixels on either side.
    auto *Pictures = new TAlignedPanel(Form, TAlign::alLeft, QStringLiteral("pnlPicture"));
    Pictures->SetWidth(56);
    Picture = new QLabel(Pictures);
    Picture->setObjectName(QStringLiteral("imgPicture"));
    Picture->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Picture->setGeometry(12, 12, 32, 32);

    auto *Panel = new TAlignedPanel(Form, TAlign::alTop, QStringLiteral("pnlHeader"));
    Panel->SetHeight(44);
    // The rule names the panel by its object name because QLabel is a QFrame too: a rule for plain
    // QFrame would also draw the border around the text. Renaming the panel would lose the style.
    Panel->setStyleSheet(QStringLiteral("QFrame#pnlHeader { background-color: %1; border: 1px "
                                        "solid %2; border-radius: 8px; }")
                             .arg(InfoBackground.name(), ColorToQColor(clGray).name()));
    Header = Panel;
    Label = new QLabel(Text, Panel);
    Label->setObjectName(QStringLiteral("lblHeader"));
    Label->setWordWrap(true);
    // The background is a fixed light colour, so the text colour is fixed as well; a palette with
    // light text would be unreadable on it.
    Label->setStyleSheet(QStringLiteral("color: black;"));
    auto *Layout = new QHBoxLayout(Panel);
    Layout->setContentsMargins(10, 4, 10, 4);
    Layout->addWidget(Label);
}

} // namespace

KV_DEFINE_CLASS(TfrmConnectionSelector, TfrmZOLTConnectionSelector)

TfrmConnectionSelector::TfrmConnectionSelector(TComponent *AOwner)
    : TfrmZOLTConnectionSelector(AOwner) {
    AddHeaderAndPicture(this,
                        QStringLiteral("You have access to one or more connections.  Please "
                                       "select one."),
                        pnlHeader, lblHeader, imgPicture);
}

TfrmConnectionSelector::~TfrmConnectionSelector() = default;

KV_DEFINE_CLASS(TfrmDatabaseSelector, TfrmZOLTDatabaseSelector)

TfrmDatabaseSelector::TfrmDatabaseSelector(TComponent *AOwner)
    : TfrmZOLTDatabaseSelector(AOwner) {
    AddHeaderAndPicture(this,
                        QStringLiteral("This server contains one or more databases.  Please "
                                       "select one."),
                        pnlHeader, lblHeader, imgPicture);
}

TfrmDatabaseSelector::~TfrmDatabaseSelector() = default;

// The session's service list follows the current connection.
TInterfacePtr<ILoginSvc> TfrmDatabaseSelector::LoginSvc() {
    // Looked up at each call and not kept. Select fills the grid before it shows the window, so
    // the exception raised here reaches the caller with no window opened.
    TZOLTServiceList *Services = ZOLTServiceList();
    if (!Services || !Services->Channel() || !Services->Message())
        throw EROException(QStringLiteral("There is no connection to a server"));
    return CoLoginSvc::Create(Services->Message(), Services->Channel());
}

void TfrmDatabaseSelector::FillDatabases() {
    // The base opens the table once and leaves it open, so rows of an earlier fill must go first.
    // If the server call then raises, the table stays empty.
    mdsDatabases->EmptyDataSet();
    const std::unique_ptr<TLoginDatabases> Databases = LoginSvc()->AvailableDatabases();
    for (int I = 0; Databases && I < Databases->Count(); ++I) {
        const TLoginDatabase *Database = Databases->GetItems(I);
        if (!Database)
            continue;
        // The values follow the order of the field definitions, name and then online. Any status
        // other than ldsOnline counts as offline; the row is still listed, and CheckValidity
        // refuses it.
        mdsDatabases->AppendRecord(
            {Variant(Database->DatabaseName()),
             Variant(Database->Status() == TLoginDatabaseStatus::ldsOnline)});
    }
    // Puts the focus on the first row after the appends, since confirming takes the focused row.
    grdDatabases->GotoFirst();
}

TZOLTConnection *SelectConnection(TZOLTConnectionList &ConnectionList) {
    return ZOLTSelectConnection(ZOLTConnectionSelectorClassOf<TfrmConnectionSelector>(),
                                ConnectionList);
}

QString SelectDatabase() {
    // Cancelling gives an empty string, so callers must test the result before using it.
    return ZOLTSelectDatabase(ZOLTDatabaseSelectorClassOf<TfrmDatabaseSelector>());
}
