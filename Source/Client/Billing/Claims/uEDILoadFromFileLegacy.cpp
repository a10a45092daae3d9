/*
 * Builds the shared load dialog and supplies its descendants with a checked, unpacked file. The
 * constructor stacks the captioned groups and loads the profiles; Open then presets the fields,
 * calls ProfileChanged and shows the window. CheckValidity vets the file name, and a descendant's
 * GoodClick calls PrepareFile to get the path to read. FProfiles and the items of cboProfile are
 * filled together and share their indexes, which is what CurrentProfile relies on.
 */
#include "uEDILoadFromFileLegacy.h"

#include "uZOLTCompressInclude.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTSharedResourceStrings.h"

#include "KelEditButton.h"

#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/Guard.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmEDILoadFromFile, TfrmZOLTChoice)

namespace {
const QString ProblemCaption = QStringLiteral("Problem");

// Three dots: the browse button the problem text names.
QImage BrowseGlyph() {
    QImage Glyph(12, 12, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the dots are drawn.
    Glyph.fill(Qt::transparent);
    QPainter Paint(&Glyph);
    Paint.setPen(Qt::NoPen);
    Paint.setBrush(Qt::black);
    // Each dot is 2 pixels wide with 2 between: columns 1-2, 5-6 and 9-10 of 0-11, which leaves
    // one free column at either side.
    for (int x : {1, 5, 9})
        Paint.drawRect(x, 8, 2, 2);
    return Glyph;
}
} // namespace

TfrmEDILoadFromFile::TfrmEDILoadFromFile(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetName(QStringLiteral("frmEDILoadFromFile"));
    SetCaption(QStringLiteral("Load From File"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbOk, TZOLTChoiceButton::zcbCancel}));
    TFrame *Client = ZOLTNewClientPanel(this);
    FGroups = new QVBoxLayout(Client);

    cboProfile = new QComboBox(Client);
    cboProfile->setObjectName(QStringLiteral("cboProfile"));
    AddGroup(QStringLiteral("Claim Profile to Load File for"), QStringLiteral("Selected Profile"),
             cboProfile);
    edtFile = new TKelEditButton(this);
    // AddGroup takes the group's parent from the field, so the parent has to be set before that
    // call.
    edtFile->setParent(Client);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    edtFile->SetGlyph(BrowseGlyph());
    edtFile->SetOnButtonClick([this](TObject *) { BrowseForFile(); });
    edtFile->OnClick = [this](TObject *) { BrowseForFile(); };
    AddGroup(QStringLiteral("Select File"), QStringLiteral("Selected File"), edtFile);
    cboCompression = new QComboBox(Client);
    cboCompression->setObjectName(QStringLiteral("cboCompression"));
    TStringList IDs, Names;
    // No compression is entered first, with an empty ID. The two lists are paired by index below,
    // so whatever is added to one needs its counterpart in the other.
    IDs.Add(QString());
    Names.Add(sZOLTNoneEdit());
    ZOLTFillCompressList(IDs, Names);
    for (int i = 0; i < IDs.Count(); ++i)
        cboCompression->addItem(Names[i], IDs[i]);
    AddGroup(QStringLiteral("Compression"), QStringLiteral("Compressed with"), cboCompression);
    FGroups->addStretch();
    FStretched = true;
    SetClientWidth(520);
    SetClientHeight(250);

    // A replaceable hook, so the browse step can run without this dialog. A cancelled dialog
    // returns an empty string, which BrowseForFile takes as no change.
    ChooseFile = [](QWidget *Parent) {
        return QFileDialog::getOpenFileName(Parent, QString(), QString(),
                                            QStringLiteral("All Files (*.*)"), nullptr,
                                            QFileDialog::DontUseNativeDialog);
    };
    // LoadProfiles blocks this signal, so ProfileChanged does not run during construction, when a
    // descendant's override could not be reached yet. Open makes the first call instead.
    connect(cboProfile, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([&] { ProfileChanged(); }); });

    LoadProfiles(QStringLiteral("WHERE PaperBased = 'F'"));
}

// Where is joined into the SQL as it stands, so it must be fixed text and never user input.
// Refilling FProfiles invalidates pointers that CurrentProfile returned earlier.
void TfrmEDILoadFromFile::LoadProfiles(const QString &Where) {
    FProfiles.clear();
    // Without the blocker, clearing the box and adding its first item would each set off
    // ProfileChanged in the middle of the refill.
    const QSignalBlocker Quiet(cboProfile);
    cboProfile->clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT ClaimProfileID, ClaimProfileName, "
                                        "ClaimProfileInterface, RemitFormat, AuditTrailFormat "
                                        "FROM ClmProfl ") +
                         Where + QStringLiteral(" ORDER BY ClaimProfileName"));
    Query.Open();
    // The braces fill TProfile by position, so the order here must follow the order of its fields.
    for (; !Query.Eof(); Query.Next())
        FProfiles.push_back({Query.FieldByName(QStringLiteral("ClaimProfileID"))->AsInteger(),
                             Query.FieldByName(QStringLiteral("ClaimProfileName"))->AsString(),
                             Query.FieldByName(QStringLiteral("ClaimProfileInterface"))->AsString(),
                             Query.FieldByName(QStringLiteral("RemitFormat"))->AsString(),
                             Query.FieldByName(QStringLiteral("AuditTrailFormat"))->AsString()});
    // Same order as FProfiles, because CurrentProfile uses the box's index in the vector. The
    // first item added to an empty box becomes the current one.
    for (const TProfile &Profile : FProfiles)
        cboProfile->addItem(Profile.ClaimProfileName, Profile.ClaimProfileID);
}

TfrmEDILoadFromFile::~TfrmEDILoadFromFile() = default;

// Field must already have a parent widget, but that parent is only provisional: addRow moves Field
// into Group, and insertWidget moves Group onto the panel that FGroups lays out. That is why
// descendants can create their field under cboProfile's parent, which by then is the profile
// group.
QGroupBox *TfrmEDILoadFromFile::AddGroup(const QString &Caption, const QString &RowCaption,
                                         QWidget *Field) {
    auto *Group = new QGroupBox(Caption, Field->parentWidget());
    auto *Rows = new QFormLayout(Group);
    Rows->addRow(RowCaption, Field);
    Field->setMinimumWidth(300);
    // Above the stretch that ends the groups.
    FGroups->insertWidget(FGroups->count() - (FStretched ? 1 : 0), Group);
    return Group;
}

void TfrmEDILoadFromFile::Open(int ClaimProfileID, const QString &FileName, QWidget *ParentForm) {
    // An ID of 0 or below, or one that is not in the list, keeps the current profile.
    if (ClaimProfileID > 0)
        if (const int Index = cboProfile->findData(ClaimProfileID); Index >= 0)
            cboProfile->setCurrentIndex(Index);
    // Called outright because the box signals only a change of index: the first profile was
    // selected while signals were blocked, and choosing it again would signal nothing. When the
    // index did change this is a second call, so overrides must tolerate being repeated.
    ProfileChanged();
    if (!FileName.isEmpty())
        edtFile->SetText(FileName);
    Center(ParentForm);
    Show();
}

const TfrmEDILoadFromFile::TProfile *TfrmEDILoadFromFile::CurrentProfile() const {
    const int Index = cboProfile->currentIndex();
    // An empty box has index -1 and gives nullptr.
    return Index >= 0 && Index < int(FProfiles.size()) ? &FProfiles[std::size_t(Index)] : nullptr;
}

QString TfrmEDILoadFromFile::Compression() const {
    return cboCompression->currentData().toString();
}

void TfrmEDILoadFromFile::BrowseForFile() {
    if (!ChooseFile)
        return;
    const QString Chosen = ChooseFile(this);
    if (!Chosen.isEmpty())
        edtFile->SetText(Chosen);
}

bool TfrmEDILoadFromFile::CheckValidity() {
    if (!TfrmZOLTChoice::CheckValidity())
        return false;
    // Balloons of an earlier attempt go first, so that a corrected problem does not stay on
    // screen.
    ClearBalloons();
    const QString FileName = edtFile->Text().trimmed();
    edtFile->SetText(FileName);
    if (FileName.isEmpty()) {
        IssueAtControl(edtFile, ProblemCaption,
                       QStringLiteral("There is no file selected.  Please enter a filename or "
                                      "click the \"...\" button to browse for a file."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // isFile is false for a folder too, so a folder's path gets the same message as a missing
    // file.
    if (!QFileInfo(FileName).isFile()) {
        IssueAtControl(edtFile, ProblemCaption, QStringLiteral("The selected file does not exist."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

TfrmEDILoadFromFile::TLoadFile TfrmEDILoadFromFile::PrepareFile(QTemporaryDir &Dir) const {
    const QString FileName = edtFile->Text().trimmed();
    // Where no unpacker comes back for the chosen compression, the file is read from where it lies
    // and Dir stays unused.
    const TInterfacePtr<IZOLTCompressIntf> Unpacker = ZOLTGetCompressIntf(Compression());
    if (!Unpacker)
        return {FileName, QFileInfo(FileName).fileName()};
    TStringList Members;
    Unpacker->ListFiles(Members, FileName, {});
    if (Members.Count() != 1)
        throw Exception(QStringLiteral("The compressed file must hold exactly one file; \"%1\" "
                                       "holds %2.")
                            .arg(QFileInfo(FileName).fileName())
                            .arg(Members.Count()));
    // Only the member's own name: an archive never chooses where it is written.
    const QString Member = QFileInfo(Members[0]).fileName();
    // QTemporaryDir does not throw when its folder cannot be created; it only reports itself
    // invalid, so this is tested before extraction.
    if (!Dir.isValid())
        throw Exception(QStringLiteral("No folder for the extracted file: ") + Dir.errorString());
    // The archive is asked for the member by its full listed name, while the result uses the bare
    // one: reports/a.txt is returned as a.txt inside Dir. The caller must keep Dir alive until the
    // file has been read.
    Unpacker->ExtractFile(Members[0], FileName, Dir.path(), {});
    return {Dir.filePath(Member), Member};
}

// The values are the codes of the PaperBased column, as in the 'F' condition that loads the
// electronic profiles.
void FillPaperBasedPickList(TStrings &Values, TStrings &Captions) {
    Values.Clear();
    Captions.Clear();
    Values.Add(QStringLiteral("F"));
    Captions.Add(QStringLiteral("Electronic"));
    Values.Add(QStringLiteral("T"));
    Captions.Add(QStringLiteral("Paper"));
}
