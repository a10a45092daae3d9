/*
 * Provides three windows for moving template brokers between the database and files: export,
 * import and the results of an import. Export takes the IDs it is given, has TdatTemplateData
 * write them to a memory stream and saves that under the chosen name. Import registers a file with
 * its own TdatTemplateData, lists the brokers found, and passes the checked ones on with the
 * choice for brokers that already exist. The messages that come back, with an error added last if
 * there was one, go to the results window. The Show routines at the end open the windows and do
 * nothing more when one of that class is already up.
 */
#include "uTemplateExchangeWindows.h"
#include "uTemplateData.h"

#include "uChartsGlobals.h"

#include "uZOLTForm.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchInclude.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmTemplateExport, TfrmZOLTChoice)
KV_DEFINE_CLASS(TfrmTemplateImport, TfrmZOLTChoice)
KV_DEFINE_CLASS(TfrmTemplateImportResults, TfrmZOLTDBForm)

namespace {

QString TexText(const char *Source) {
    return QCoreApplication::translate("uTemplateExchangeWindows", Source);
}

// This text is for display only. Whether a file was chosen is decided by FFileName being empty,
// not by what the box says.
QString NoFileText() {
    return TexText("< No File Selected >");
}

constexpr int TexExportHelpContext = 5000000;
constexpr int TexImportHelpContext = 50000000;
// The broker ID is kept in the row's first column under this role, since the grid shows only the
// name and a name need not identify a broker.
constexpr int TexBrokerIDRole = Qt::UserRole;

// A line of a file name with its "Select..." button, in a titled group.
QGroupBox *TexFileGroup(QWidget *Parent, const QString &Title, QLineEdit *&Edit,
                        QPushButton *&Select) {
    // Edit and Select are handed back through the reference parameters. They belong to the group,
    // and the calling form connects the button itself. The box is read-only, so a name gets in
    // only through the form's code.
    auto *Group = new QGroupBox(Title, Parent);
    auto *Row = new QHBoxLayout(Group);
    Edit = new QLineEdit(NoFileText(), Group);
    Edit->setObjectName(QStringLiteral("edtFileName"));
    Edit->setReadOnly(true);
    Select = new QPushButton(TexText("Select..."), Group);
    Select->setObjectName(QStringLiteral("btnSelect"));
    Row->addWidget(Edit, 1);
    Row->addWidget(Select);
    return Group;
}

// Null means that a window of this class was there already and no form was made, so callers must
// test the result before using it. A new form comes back centred but not shown: the caller fills
// it first and then calls ClassFormShow.
template <class T> T *TexShowOrRaise(QWidget *Over) {
    if (ShowExistingWindow(KVClassDetail::ClassNameOf(typeid(T))))
        return nullptr;
    auto *Form = TfrmZOLTForm::CreateMDI<T>(&Application());
    Form->Center(Over);
    return Form;
}

} // namespace

// -- export

TfrmTemplateExport::TfrmTemplateExport(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(TexText("Template Broker Export"));
    SetHelpContext(TexExportHelpContext);
    SetButtons(ChoiceButtons(
        {TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel, TZOLTChoiceButton::zcbHelp}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    lblCount = new QLabel(Client);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    Layout->addWidget(lblCount);
    // TexFileGroup sets edtFileName and btnSelect, so it has to run before the connect below and
    // before anything writes to the box.
    Layout->addWidget(TexFileGroup(Client, TexText(" Destination File "), edtFileName, btnSelect));
    Layout->addStretch();
    dlgSave = new QFileDialog(this);
    dlgSave->setObjectName(QStringLiteral("dlgSave"));
    dlgSave->setOption(QFileDialog::DontUseNativeDialog);
    dlgSave->setAcceptMode(QFileDialog::AcceptSave);
    dlgSave->setNameFilters({TexText("Kelvaro Template File (*.ktm)")});
    connect(btnSelect, &QPushButton::clicked, this, [this] { Guarded([this] { SelectClick(); }); });
    // Gives the label its text for an empty list, "0 templates marked for export.", until
    // ShowTemplateExport passes the real IDs. It must follow the creation of lblCount.
    SetBrokerIDs({});
    resize(460, 200);
}

TfrmTemplateExport::~TfrmTemplateExport() = default;

void TfrmTemplateExport::SetBrokerIDs(const QStringList &IDs) {
    FBrokerIDs = IDs;
    // Only a count of exactly 1 takes the singular; 0 reads as a plural. The number is put in
    // after translation, so both sentences must keep their %1.
    lblCount->setText((IDs.size() == 1 ? TexText("%1 template marked for export.")
                                       : TexText("%1 templates marked for export."))
                          .arg(IDs.size()));
}

// An empty choice leaves the earlier file in place. "visit" becomes "visit.ktm", "visit.ktm" stays
// as it is, and "visit.ktmz" becomes "visit.ktmz.ktm".
void TfrmTemplateExport::UseFileName(const QString &Chosen) {
    if (Chosen.isEmpty())
        return;
    // Exactly ".ktm": a name ending ".KTM" gets the extension once more.
    FFileName = Chosen.endsWith(QLatin1String(".ktm")) ? Chosen : Chosen + QStringLiteral(".ktm");
    edtFileName->setText(FFileName);
}

void TfrmTemplateExport::SelectClick() {
    // Cancelling the dialog changes nothing, so a file picked before remains selected.
    if (dlgSave->exec() == QDialog::Accepted && !dlgSave->selectedFiles().isEmpty())
        UseFileName(dlgSave->selectedFiles().constFirst());
}

// The checks stop at the first problem, so the user gets one message at a time: first the file,
// then the brokers. GoodClick relies on both being there.
bool TfrmTemplateExport::CheckValidity() {
    if (!TfrmZOLTChoice::CheckValidity())
        return false;
    if (FFileName.isEmpty()) {
        IssueAtControl(btnSelect, TexText("Problem"),
                       TexText("No file has been selected to export to.  Please select a file "
                               "using the 'select' button to continue."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    if (FBrokerIDs.isEmpty()) {
        IssueAtControl(lblCount, TexText("Problem"),
                       TexText("There are no templates marked for export.  Please return to the "
                               "Template Management screen and select at least one template "
                               "before attempting an export"),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

void TfrmTemplateExport::GoodClick() {
    TfrmZOLTChoice::GoodClick();
    {
        const TZOLTSearchWaitCursor Wait;
        TdatTemplateData Data;
        TMemoryStream Stream;
        // The export is built in memory first. If it raises an error, SaveToFile is not reached
        // and a file already under that name is left alone.
        Data.ExportTemplateBrokers(FBrokerIDs, &Stream);
        Stream.SaveToFile(FFileName);
    }
    AppMsgBox(TexText("Information"), TexText("Information"),
              QString::number(FBrokerIDs.size()) + TexText(" templates successfully exported!"),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 1, 0, false, nullptr);
}

// -- import

TfrmTemplateImport::TfrmTemplateImport(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(TexText("Template Broker Import"));
    SetHelpContext(TexImportHelpContext);
    // There is a Close button and no Ok: the import has a button of its own and leaves the window
    // open, so several imports can be run in a row.
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));
    // The data module lives as long as the form, because the ID that OpenFile gets from it is used
    // again when the selection is read and when the import runs.
    datTemplate = new TdatTemplateData(this);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->addWidget(TexFileGroup(Client, TexText(" Import File "), edtFileName, btnSelect));

    barSelection = new QToolBar(Client);
    actSelectAll = barSelection->addAction(TexText("Select All"));
    actSelectNone = barSelection->addAction(TexText("Select None"));
    actInvert = barSelection->addAction(TexText("Invert Selection"));
    Layout->addWidget(barSelection);
    grdBrokers = new QTreeWidget(Client);
    grdBrokers->setObjectName(QStringLiteral("grdBrokers"));
    grdBrokers->setRootIsDecorated(false);
    grdBrokers->setHeaderLabels({TexText("Selected"), TexText("Template Broker Name")});
    grdBrokers->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdBrokers->setSortingEnabled(true);
    // The grid starts sorted by name, and the user can sort it otherwise, so a row's position says
    // nothing about its place in the file. SelectedBrokerIDs allows for that.
    grdBrokers->sortByColumn(1, Qt::AscendingOrder);
    grdBrokers->setContextMenuPolicy(Qt::ActionsContextMenu);
    grdBrokers->addActions({actSelectAll, actSelectNone, actInvert});
    Layout->addWidget(grdBrokers, 1);
    lblNoFile =
        new QLabel(TexText("Please select a file to import template brokers from."), Client);
    lblNoBrokers = new QLabel(TexText("There are no template brokers available to import from the "
                                      "selected file.  Please choose a different file."),
                              Client);
    for (QLabel *Text : {lblNoFile, lblNoBrokers}) {
        Text->setWordWrap(true);
        Layout->addWidget(Text);
    }

    auto *Options = new QGroupBox(TexText(" Options "), Client);
    grpOptions = Options;
    auto *Row = new QHBoxLayout(Options);
    Row->addWidget(new QLabel(TexText("If a selected broker already exists, "), Options));
    cmbExists = new QComboBox(Options);
    cmbExists->setObjectName(QStringLiteral("cmbExists"));
    // The order of these entries is tied to the Actions array in ImportClick, which is indexed by
    // the position in this box. An entry added or moved here must be added or moved there as well.
    cmbExists->addItems({TexText("Overwrite it"), TexText("Make a Copy"), TexText("Skip it")});
    Row->addWidget(cmbExists, 1);
    Layout->addWidget(Options);
    btnImport = new QPushButton(TexText("Import"), Client);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    Layout->addWidget(btnImport, 0, Qt::AlignRight);

    dlgOpen = new QFileDialog(this);
    dlgOpen->setObjectName(QStringLiteral("dlgOpen"));
    dlgOpen->setOption(QFileDialog::DontUseNativeDialog);
    dlgOpen->setFileMode(QFileDialog::ExistingFile);
    dlgOpen->setNameFilters({TexText("Kelvaro Template File (*.ktm)"),
                             TexText("Kelvaro Template File (Compressed) (*.ktmz)")});

    connect(btnSelect, &QPushButton::clicked, this, [this] { Guarded([this] { SelectClick(); }); });
    connect(btnImport, &QPushButton::clicked, this, [this] { Guarded([this] { ImportClick(); }); });
    connect(actSelectAll, &QAction::triggered, this, [this] { SelectAll(); });
    connect(actSelectNone, &QAction::triggered, this, [this] { SelectNone(); });
    connect(actInvert, &QAction::triggered, this, [this] { InvertSelection(); });
    // A click anywhere in the "Selected" column toggles the row.
    connect(grdBrokers, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem *Item, int Column) {
        if (Column == 0)
            Item->setCheckState(0,
                                Item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    resize(480, 420);
    // Comes last because it touches the labels, the options, the button and the actions, which
    // must all exist by then. With no file chosen yet it shows the first hint and disables the
    // import.
    UpdateState();
}

TfrmTemplateImport::~TfrmTemplateImport() = default;

// Registering the file gives an import ID, and the broker list is then asked for under that ID.
// The same ID serves SelectedBrokerIDs later, so it has to match the rows in the grid.
void TfrmTemplateImport::OpenFile(const QString &FileName) {
    FFileName = FileName;
    edtFileName->setText(FileName);
    TMemoryStream Bytes;
    Bytes.LoadFromFile(FileName);
    FImportID = datTemplate->RegisterImportTemplateBrokerFile(Bytes, FileName);
    std::vector<TTemplateBrokerItem> Brokers;
    datTemplate->RetrieveImportTemplateBrokerList(FImportID, &Brokers);
    // The old rows go only after the new list has been read, so an error while loading or
    // registering does not empty the grid.
    grdBrokers->clear();
    for (const TTemplateBrokerItem &Broker : Brokers) {
        auto *Item = new QTreeWidgetItem(grdBrokers);
        Item->setData(0, TexBrokerIDRole, Broker.TemplateBrokerID);
        // The click in the column toggles, not the box alone (which would toggle twice).
        Item->setFlags(Item->flags() & ~Qt::ItemIsUserCheckable);
        // Rows start unchecked, so the user has to pick at least one before ImportClick goes
        // ahead. Setting a state is also what makes the check box appear.
        Item->setCheckState(0, Qt::Unchecked);
        Item->setText(1, Broker.TemplateBrokerName);
    }
    // The grid is sorted while it is filled, so row 0 is the first one on display and not
    // necessarily the first broker of the file.
    if (grdBrokers->topLevelItemCount() > 0)
        grdBrokers->setCurrentItem(grdBrokers->topLevelItem(0));
    // Must follow the filling of the grid, because the number of rows decides between the hint
    // about an empty file and the usable state.
    UpdateState();
}

void TfrmTemplateImport::SelectClick() {
    if (dlgOpen->exec() == QDialog::Accepted && !dlgOpen->selectedFiles().isEmpty())
        OpenFile(dlgOpen->selectedFiles().constFirst());
}

void TfrmTemplateImport::SelectAll() {
    for (int I = 0; I < grdBrokers->topLevelItemCount(); ++I)
        grdBrokers->topLevelItem(I)->setCheckState(0, Qt::Checked);
}

void TfrmTemplateImport::SelectNone() {
    for (int I = 0; I < grdBrokers->topLevelItemCount(); ++I)
        grdBrokers->topLevelItem(I)->setCheckState(0, Qt::Unchecked);
}

// Rows are only ever checked or unchecked here, so swapping the two states twice brings back the
// same selection.
void TfrmTemplateImport::InvertSelection() {
    for (int I = 0; I < grdBrokers->topLevelItemCount(); ++I) {
        QTreeWidgetItem *Item = grdBrokers->topLevelItem(I);
        Item->setCheckState(0, Item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// The checked IDs are gathered from the grid, and the file's list is then walked to put them in
// order. If the file holds C, A, B and the grid shows A, B, C with A and C checked, the result is
// C, A.
QStringList TfrmTemplateImport::SelectedBrokerIDs() const {
    // The file's order, which the grid's sorting does not change.
    std::vector<TTemplateBrokerItem> Brokers;
    datTemplate->RetrieveImportTemplateBrokerList(FImportID, &Brokers);
    QStringList Checked;
    for (int I = 0; I < grdBrokers->topLevelItemCount(); ++I)
        if (QTreeWidgetItem *Item = grdBrokers->topLevelItem(I); Item->checkState(0) == Qt::Checked)
            Checked << Item->data(0, TexBrokerIDRole).toString();
    QStringList IDs;
    // An ID that occurs more than once in the file is taken only the first time, so the importer
    // is not asked for the same broker twice.
    for (const TTemplateBrokerItem &Broker : Brokers)
        if (Checked.contains(Broker.TemplateBrokerID) && !IDs.contains(Broker.TemplateBrokerID))
            IDs << Broker.TemplateBrokerID;
    return IDs;
}

void TfrmTemplateImport::ImportClick() {
    const QStringList IDs = SelectedBrokerIDs();
    // An empty selection stops here, before the importer is called and before a results window
    // opens.
    if (IDs.isEmpty()) {
        IssueAtControl(grdBrokers, TexText("Problem"),
                       TexText("There are no template brokers selected to import.  Please select "
                               "at least one template broker then try again."),
                       TZOLTFormUserNotificationType::untError);
        return;
    }
    const TTemplateImportExistsAction Actions[] = {TTemplateImportExistsAction::teaOverwrite,
                                                   TTemplateImportExistsAction::teaCopy,
                                                   TTemplateImportExistsAction::teaSkip};
    // A combo box without a current entry reports -1, which qBound turns into 0, the overwrite
    // choice. The upper bound keeps the index inside the array of three.
    const TTemplateImportExistsAction Action = Actions[qBound(0, cmbExists->currentIndex(), 2)];
    // The vector is declared outside the try block so that results entered before an exception can
    // still be shown after it.
    std::vector<TImportResult> Results;
    QString Failure;
    try {
        // The wait cursor's scope is the try block, so it is gone before the results window opens,
        // whether the import succeeded or failed.
        const TZOLTSearchWaitCursor Wait;
        datTemplate->ImportTemplateBrokers(&IDs, Action, &Results);
    } catch (const Exception &E) {
        // What came in before the failure stays imported: the user sees it and the error.
        Failure = E.Message();
    }
    if (!Failure.isEmpty())
        Results.push_back({TImportResultType::irtFailure, Failure});
    // The number requested is the size of the selection, not the number of results, so after an
    // early stop the summary still names all that were asked for.
    uTemplateExchangeWindows::ShowTemplateImportResults(int(IDs.size()), Results, this);
}

// There are three states: no file, a file without brokers, and a file with brokers. NoBrokers
// requires a file, so at most one of the two hints is visible. btnSelect is left out on purpose of
// these rules, as it is the way out of the first two states.
void TfrmTemplateImport::UpdateState() {
    const bool NoFile = FFileName.isEmpty();
    const bool NoBrokers = !NoFile && grdBrokers->topLevelItemCount() == 0;
    lblNoFile->setVisible(NoFile);
    lblNoBrokers->setVisible(NoBrokers);
    const bool Usable = !NoFile && !NoBrokers;
    for (QWidget *Control : {static_cast<QWidget *>(grpOptions), static_cast<QWidget *>(btnImport)})
        Control->setEnabled(Usable);
    for (QAction *Action : {actSelectAll, actSelectNone, actInvert})
        Action->setEnabled(Usable);
}

// -- results

TfrmTemplateImportResults::TfrmTemplateImportResults(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(TexText("Template Broker Import Results"));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    lblSummary = new QLabel(Client);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    // The summary set in SetResults uses bold markup, which has to be rendered and not shown as
    // text.
    lblSummary->setTextFormat(Qt::RichText);
    lblSummary->setWordWrap(true);
    // Room for three lines of text is reserved now, because the summary arrives only later and
    // wraps to the window's width.
    lblSummary->setMinimumHeight(lblSummary->fontMetrics().lineSpacing() * 3 + 4);
    lblSummary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Layout->addWidget(lblSummary);
    auto *Messages = new QGroupBox(TexText("Messages"), Client);
    auto *Inner = new QVBoxLayout(Messages);
    lstMessages = new QListWidget(Messages);
    lstMessages->setObjectName(QStringLiteral("lstMessages"));
    // Long messages wrap within the list's width.
    lstMessages->setWordWrap(true);
    lstMessages->setResizeMode(QListView::Adjust);
    lstMessages->setTextElideMode(Qt::ElideNone);
    Inner->addWidget(lstMessages);
    Layout->addWidget(Messages, 1);
    btnOk = new QPushButton(TexText("&Ok"), Client);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    Layout->addWidget(btnOk, 0, Qt::AlignRight);
    connect(btnOk, &QPushButton::clicked, this, [this] { close(); });
    resize(560, 380);
}

TfrmTemplateImportResults::~TfrmTemplateImportResults() = default;

// Clears the list and builds it anew, so it can be called again on the same form. The texts are
// copied into the list items, so the caller's vector may go once this returns.
void TfrmTemplateImportResults::SetResults(int Requested,
                                           const std::vector<TImportResult> &Results) {
    int Imported = 0;
    lstMessages->clear();
    const TChartsGlobals *Globals = ChartsGlobals();
    for (const TImportResult &Result : Results) {
        // The comparison adds 1 or 0. Warnings count as imported: a success, a warning and a
        // failure out of 3 requested read as "2 of 3".
        Imported += Result.ResultType != TImportResultType::irtFailure;
        auto *Item = new QListWidgetItem(Result.ResultMessage, lstMessages);
        const QString Image = uTemplateExchangeWindows::ImportResultImageName(Result.ResultType);
        // The image name is stored with the item even if no icon can be set, so the kind of result
        // can still be told from the item's data.
        Item->setData(Qt::UserRole, Image);
        // The icons come from the charts globals, which may be null; the messages are then listed
        // without pictures.
        if (Globals)
            Item->setIcon(QPixmap::fromImage(Globals->Image(Image)));
    }
    // The first arg call fills %1 and the second %2, so the imported count must come before the
    // requested one.
    lblSummary->setText(TexText("<B>%1</B> of <B>%2</B> template brokers successfully imported!  "
                                "Detailed information regarding the import of each broker can be "
                                "viewed below.  To continue, press \"OK\".")
                            .arg(Imported)
                            .arg(Requested));
    if (lstMessages->count() > 0)
        lstMessages->setCurrentRow(0);
}

// -- the unit's routines

void uTemplateExchangeWindows::ShowTemplateExport(const QStringList &TemplateBrokerIDs,
                                                  QWidget *Manager) {
    if (auto *Form = TexShowOrRaise<TfrmTemplateExport>(Manager)) {
        // The IDs are set before the form is shown, so the label has the right count from the
        // start. If the window was already open, this is skipped and its list stays as it was.
        Form->SetBrokerIDs(TemplateBrokerIDs);
        Form->ClassFormShow();
    }
}

void uTemplateExchangeWindows::ShowTemplateImport(QWidget *Manager) {
    if (auto *Form = TexShowOrRaise<TfrmTemplateImport>(Manager))
        Form->ClassFormShow();
}

void uTemplateExchangeWindows::ShowTemplateImportResults(int Requested,
                                                         const std::vector<TImportResult> &Results,
                                                         QWidget *ImportWindow) {
    if (auto *Form = TexShowOrRaise<TfrmTemplateImportResults>(ImportWindow)) {
        // Filled before it is shown, while the caller's results still exist.
        Form->SetResults(Requested, Results);
        Form->ClassFormShow();
    }
}

// The names are keys for the image lookup in SetResults. Any type other than a warning or a
// failure, including one added later, falls to the default and gets the green dot.
QString uTemplateExchangeWindows::ImportResultImageName(TImportResultType Type) {
    switch (Type) {
    case TImportResultType::irtWarning:
        return QStringLiteral("WarnMinor");
    case TImportResultType::irtFailure:
        return QStringLiteral("WarnSevere");
    default:
        return QStringLiteral("GreenDot");
    }
}
