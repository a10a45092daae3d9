/*
 * Builds the About window and adds the menu item that opens it. A static registrar adds the item,
 * whose action creates TfrmAbout and calls Open to centre and show it. The TfrmAbout constructor
 * fills a grid with the logo and five product texts, and below it a text box with the list from
 * AboutAcknowledgements.
 */
#include "uAbout.h"

#include "uKelvaApp.h"
#include "uMain.h"
#include "uMainGlobals.h"
#include "uMainItems.h"
#include "uPlugIn.h"

#include "uKelvaAppGlobals.h"
#include "uZOLTPlugInClientHelper.h"

#include "UI/Forms.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The fixed context "uAbout" lets free functions and the registrar translate texts without
// belonging to a class that has tr. Translations must be filed under that context.
QString Tr(const char *Text) {
    return QCoreApplication::translate("uAbout", Text);
}

// The registrar below assigns these IDs to the item's ItemTypeID, GroupIndex and Index.
constexpr char MainMenuAndToolbars[] = "AE87046BAD484F7A825A98326EA2EA4E";
constexpr char HelpGroupID[] = "3EE89E26120B4A04989957E3AD9708CD";
constexpr char AboutItemID[] = "99E2ED26631B415181F4876F241F79D5";

// The menu title and the window caption both take the name from here, so the two agree.
QString ApplicationName() {
    return KelvaProductName();
}

// The outer lambda uses MainGlobals and MainPlugIn directly, so both must exist by the time it
// runs. The inner one runs later, when the item is used.
const TZOLTPlugInRegistrar AboutItem([] {
    auto Item = std::make_unique<TZOLTPlugInItemToolbar>();
    Item->ItemTypeID = QLatin1String(MainMenuAndToolbars);
    Item->Index = QLatin1String(AboutItemID);
    Item->GroupIndex = QLatin1String(HelpGroupID);
    Item->Title = Tr("About") + u' ' + ApplicationName();
    Item->OrderID = 1000;
    Item->Bitmap = std::make_unique<QImage>(MainGlobals()->Image(QStringLiteral("AboutSmall")));
    // The move gives the item away and leaves Item empty, so all its fields have to be set above.
    MainPlugIn()->AddPlugInItem(std::move(Item), MainActionFactory([](const QString &) {
                                    // The globals are looked up at each use of the item, not at
                                    // registration. Without them the form is created with a null
                                    // handler.
                                    TKelvaAppGlobals *G = KelvaAppGlobals();
                                    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmAbout>(
                                        &Application(), G ? G->MainMenuFormHandler.get() : nullptr);
                                    Form->Open(frmMain());
                                }));
});

} // namespace

// The list is built once, at the first call, and the returned reference stays valid until the
// program ends. A row holds the name, notice, license, license address and source address. All are
// strings, so a swapped pair would compile and show up only in the window.
const std::vector<TAboutAcknowledgement> &AboutAcknowledgements() {
    // The libraries the program is built with and links, as the build machine installs them.
    static const std::vector<TAboutAcknowledgement> List{
        {"Qt 6", "Copyright (C) The Qt Company Ltd. and other contributors.",
         "Released under the GNU Lesser General Public License version 3",
         "https://www.gnu.org/licenses/lgpl-3.0.html", "https://code.qt.io/"},
        {"zlib", "Copyright (C) Jean-loup Gailly and Mark Adler.",
         "Released under the zlib license", "https://zlib.net/zlib_license.html",
         "https://zlib.net/"},
        {"OpenSSL 3", "Copyright (C) The OpenSSL Project Authors.",
         "Released under the Apache License 2.0", "https://www.apache.org/licenses/LICENSE-2.0",
         "https://www.openssl.org/source/"},
        {"SQLite", "The authors of SQLite have dedicated the code to the public domain.",
         "Released into the public domain", "https://www.sqlite.org/copyright.html",
         "https://www.sqlite.org/download.html"},
        {"libjpeg-turbo",
         "Copyright (C) The libjpeg-turbo Project; based on the work of the Independent JPEG "
         "Group.",
         "Released under the IJG license and the Modified BSD license",
         "https://github.com/libjpeg-turbo/libjpeg-turbo/blob/main/LICENSE.md",
         "https://libjpeg-turbo.org/"},
        {"LibTIFF", "Copyright (C) Sam Leffler and Silicon Graphics, Inc.",
         "Released under the LibTIFF license",
         "https://libtiff.gitlab.io/libtiff/project/license.html",
         "https://gitlab.com/libtiff/libtiff"},
        {"libzip", "Copyright (C) Dieter Baron and Thomas Klausner.",
         "Released under the Modified BSD license", "https://libzip.org/license/",
         "https://libzip.org/"},
        {"libxml2 and libxslt", "Copyright (C) Daniel Veillard and the libxml2 contributors.",
         "Released under the MIT license", "https://opensource.org/licenses/MIT",
         "https://gitlab.gnome.org/GNOME/libxml2"},
        {"Hunspell", "Copyright (C) László Németh and the Hunspell contributors.",
         "Released under the mozilla public license 1.1, the GNU GPL 2 or the GNU LGPL 2.1",
         "https://www.mozilla.org/MPL/1.1/", "https://hunspell.github.io/"},
        {"English (United States) dictionary for Hunspell",
         "Copyright (C) Kevin Atkinson and the SCOWL contributors.",
         "Released under the SCOWL license (BSD style)", "http://wordlist.aspell.net/scowl-readme/",
         "http://wordlist.aspell.net/"},
        {"English medical dictionary for Hunspell (OpenMedSpel)", "Copyright (C) e-MedTools.",
         "Released under the GNU General Public License version 3",
         "https://www.gnu.org/licenses/gpl-3.0.html",
         "https://github.com/Glutanimate/hunspell-en-med-glut"},
        {"SANE", "Copyright (C) The SANE project contributors.",
         "Released under the GNU General Public License version 2 with the SANE exception",
         "https://gitlab.com/sane-project/backends/-/blob/master/LICENSE",
         "https://gitlab.com/sane-project/backends"},
    };
    return List;
}

KV_DEFINE_CLASS(TfrmZOLTAbout, TfrmZOLTChoice)

TfrmZOLTAbout::TfrmZOLTAbout(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    // Close is the only button, as the window informs and offers nothing to confirm.
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));
}

TfrmZOLTAbout::~TfrmZOLTAbout() = default;

// Without a parent form the window is still shown, just not centred here. Centring comes before
// showing so that the window does not jump.
void TfrmZOLTAbout::Open(QWidget *ParentForm) {
    if (ParentForm)
        Center(ParentForm);
    ClassFormShow();
}

KV_DEFINE_CLASS(TfrmAbout, TfrmZOLTAbout)

TfrmAbout::TfrmAbout(TComponent *AOwner)
    : TfrmZOLTAbout(AOwner) {
    const QString Name = ApplicationName();
    SetCaption(Tr("About") + u' ' + Name);
    SetClientWidth(560);
    SetClientHeight(460);

    // The labels, the text box and the layout are all children of this panel, so Qt deletes them
    // with it and the pointers kept in the form need no delete.
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Head = new QGridLayout;
    imgLogo = new QLabel(Client);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    // The logo label exists in any case, because the grid below places it. Without globals or with
    // a null image it simply stays empty.
    if (TMainGlobals *Images = MainGlobals()) {
        const QImage Logo = Images->Image(QStringLiteral("MainLogo"));
        if (!Logo.isNull())
            imgLogo->setPixmap(QPixmap::fromImage(Logo));
    }
    // The text can be selected by mouse so that a user can copy the version or the support
    // address. The object names let the labels be found from outside.
    auto NewLabel = [&](const char *ObjectName, const QString &Text) {
        auto *Label = new QLabel(Text, Client);
        Label->setObjectName(QLatin1String(ObjectName));
        Label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return Label;
    };
    lblAppName = NewLabel("lblAppName", KelvaAppNameAndVersion());
    lblVersion = NewLabel("lblVersion", Tr("Build #: ") + KelvaProductVersion());
    lblNotice = NewLabel("lblNotice", KelvaCopyrightNotice());
    lblHomePage = NewLabel("lblHomePage", KelvaHomePage());
    lblEmail = NewLabel("lblEmail", KelvaSupportAddress());
    // The logo spans five rows, one for each label beside it, as Row runs from 0 to 4. A further
    // label needs a larger span here.
    Head->addWidget(imgLogo, 0, 0, 5, 1);
    int Row = 0;
    // The order in this list is the order from top to bottom.
    for (QLabel *Label : {lblAppName, lblVersion, lblNotice, lblHomePage, lblEmail})
        Head->addWidget(Label, Row++, 1);
    Layout->addLayout(Head);

    rvwMain = new QTextBrowser(Client);
    rvwMain->setObjectName(QStringLiteral("rvwMain"));
    rvwMain->setOpenExternalLinks(true);
    QStringList Paragraphs{Tr("This software contains source from the following:")};
    // Each entry adds five lines: a blank one, name with notice, license, license address and
    // source address. The twelve entries and the opening line make 61 lines.
    for (const TAboutAcknowledgement &A : AboutAcknowledgements()) {
        Paragraphs << QString();
        // The table's strings are UTF-8 and one notice has accented letters, which fromLatin1
        // would garble.
        Paragraphs << QString::fromUtf8(A.Name) + QStringLiteral(" - ") +
                          QString::fromUtf8(A.Notice);
        Paragraphs << QString::fromUtf8(A.License);
        // Only the lead-in words are translated; names, notices and license texts appear as they
        // stand in the table.
        Paragraphs << Tr("License: ") + QString::fromUtf8(A.LicenseUrl);
        Paragraphs << Tr("Source: ") + QString::fromUtf8(A.SourceUrl);
    }
    // As plain text, characters such as < or & in a notice would appear literally instead of being
    // read as HTML.
    rvwMain->setPlainText(Paragraphs.join(u'\n'));
    // The stretch of 1 gives the text box the spare height, while the head keeps the height it
    // needs.
    Layout->addWidget(rvwMain, 1);
}

TfrmAbout::~TfrmAbout() = default;
