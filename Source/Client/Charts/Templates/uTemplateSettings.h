#pragma once

#include "uZOLTConfigureInclude.h"

class QGroupBox;
class QLabel;
class QSpinBox;

// The configuration panel "Template Settings": the font size of the template selection form
// for the logged-in user (TEMPLATEFONTSIZE, 0 the form's own size).
class TfrmTemplateSettings : public TfrmZOLTConfigurePanel {
    Q_OBJECT
    KV_CLASS(TfrmTemplateSettings, TfrmZOLTConfigurePanel)

public:
    explicit TfrmTemplateSettings(TComponent *AOwner);
    ~TfrmTemplateSettings() override;

    void DoInit() override;
    // Into the user's item; the configure window stores the user's items.
    void DoSave() override;

    QGroupBox *grpTemplateSettings = nullptr;
    QLabel *lblFontSize = nullptr;
    QSpinBox *speFontSize = nullptr;
};

// The panel's item object: makes the panel inside the configure window's host.
class TTemplateSettingsWrapper : public TZOLTConfigurePanelPlugInWrapper {
public:
    TTemplateSettingsWrapper();
};

// The template windows' part of the module: the user item TEMPLATEFONTSIZE (section "Users",
// default 0), the settings panel behind its item, and the editors of "USR" sections.
namespace TemplateRegistrations {
void Register();
void Unregister();
} // namespace TemplateRegistrations
