#pragma once

#include "uZOLTChoice.h"

#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QTemporaryDir;
class QVBoxLayout;
class TKelEditButton;
class TStrings;

// The common dialog for loading a file a clearinghouse or payer returned: the electronic claim
// profile it belongs to, the file, and the compression it came in. Descendants add a format
// choice and read the file in GoodClick.
class TfrmEDILoadFromFile : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmEDILoadFromFile, TfrmZOLTChoice)

public:
    struct TProfile {
        int ClaimProfileID = 0;
        QString ClaimProfileName;
        QString ClaimProfileInterface;
        QString RemitFormat;
        QString AuditTrailFormat;
    };
    // The file a reader reads, and its name as received (without folder).
    struct TLoadFile {
        QString FileName;
        QString OrigFileName;
    };

    explicit TfrmEDILoadFromFile(TComponent *AOwner);
    ~TfrmEDILoadFromFile() override;

    // Moves to the profile when ClaimProfileID is above 0, fills the file field with a file
    // name that is not empty, centres the window over ParentForm and shows it.
    void Open(int ClaimProfileID, const QString &FileName, QWidget *ParentForm);
    // The file field trimmed (and written back); a problem at the field when it is empty or
    // the file does not exist.
    bool CheckValidity() override;

    // Nullptr without electronic profiles.
    const TProfile *CurrentProfile() const;
    // The compression's type code; empty for none.
    QString Compression() const;
    // The file to read: the chosen file itself, or the one member of its archive extracted
    // into Dir by its name without folder. Raises for an archive of another count of members.
    TLoadFile PrepareFile(QTemporaryDir &Dir) const;

    // Asks for a file; the chosen path, or empty. A file-open dialog unless replaced.
    std::function<QString(QWidget *Parent)> ChooseFile;

    QComboBox *cboProfile = nullptr;
    TKelEditButton *edtFile = nullptr;
    QComboBox *cboCompression = nullptr;

protected:
    // A group of one captioned field, below the groups made before it.
    QGroupBox *AddGroup(const QString &Caption, const QString &RowCaption, QWidget *Field);
    virtual void ProfileChanged() {}
    // The profiles offered anew: the ClmProfl rows of the condition (a fixed text, with its
    // WHERE), by name.
    void LoadProfiles(const QString &Where);

private:
    void BrowseForFile();

    std::vector<TProfile> FProfiles;
    QVBoxLayout *FGroups = nullptr;
    bool FStretched = false;
};

// Clears both and adds "F" "Electronic" and "T" "Paper".
void FillPaperBasedPickList(TStrings &Values, TStrings &Captions);
